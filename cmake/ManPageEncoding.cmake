# cmake -DPAGE=<file> -P ManPageEncoding.cmake: the manual page declares on its first line
# that it is UTF-8, so that man shows š, ž, č, ć, đ whatever the reader's locale.
file(READ "${PAGE}" text)
file(WRITE "${PAGE}" "'\\\" -*- coding: UTF-8 -*-\n${text}")
