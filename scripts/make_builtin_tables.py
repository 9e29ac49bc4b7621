#!/usr/bin/env python3
"""Writes the built-in CSV tables of resources/Data from the sample master data
in content/data: three heading rows (column names, value kinds, notes), then
one row per record; an absent value is an empty cell."""
import csv
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "content", "data")
TARGET = os.path.join(ROOT, "resources", "Data")

# file -> (record file, leading skipped column?, columns, kinds)
TABLES = {
    "locale_builtin.csv": ("LocaleData.json", True,
                           ["code", "koKR", "enUS", "esES", "ptPT", "arAR", "trTR", "idID"],
                           ["int"] + ["string"] * 7),
    "language_builtin.csv": ("LanguageData.json", False, ["code", "value"], ["int", "string"]),
    "game_config_builtin.csv": ("GameConfigData.json", True,
                                ["code", "stringValue", "integerValue", "floatValue", "booleanValue"],
                                ["int", "string", "int", "float", "bool"]),
}


def cell(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def main():
    for name, (source, skipped, columns, kinds) in TABLES.items():
        with open(os.path.join(SOURCE, source), encoding="utf-8") as f:
            rows = json.load(f)
        lead = ["#"] if skipped else []
        with open(os.path.join(TARGET, name), "w", encoding="utf-8", newline="") as f:
            out = csv.writer(f, lineterminator="\n")
            out.writerow(lead + columns)
            out.writerow(lead + kinds)
            out.writerow(lead + ["built-in"] + [""] * (len(columns) - 1))
            for row in rows:
                out.writerow(([""] if skipped else []) + [cell(row.get(c)) for c in columns])
    return 0


if __name__ == "__main__":
    sys.exit(main())
