# Rules every target shares: language level, warnings, Qt's strict string flags.
add_library(talupex_options INTERFACE)
target_compile_features(talupex_options INTERFACE cxx_std_20)
target_compile_options(talupex_options INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(talupex_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
