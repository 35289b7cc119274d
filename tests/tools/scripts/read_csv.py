# Reads a CSV as a spreadsheet set up for Serbia saves it (UTF-8 with a byte-order mark,
# semicolons) with Python's own csv module and prints its records as JSON.
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    print(json.dumps(list(csv.reader(f, delimiter=";")), ensure_ascii=True))
