#!/usr/bin/python3
# Writes two_sheets.xls, the .xls (BIFF8) workbook the workbook tests read through FreeXL:
#   sheet "A":     C3 the text "中文文本", D3 42.5, C4 the boolean TRUE, D4 the date 2024-01-15
#                  shown as "yyyy/m/d"
#   sheet "第二":  A1 7, B2 the text "x"
# Needs python3-xlwt (Debian package). Run from anywhere: python3 make_two_sheets.py
import datetime
import os

import xlwt

book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("A")
first.write(2, 2, "中文文本")
first.write(2, 3, 42.5)
first.write(3, 2, True)
first.write(3, 3, datetime.date(2024, 1, 15), xlwt.easyxf(num_format_str="yyyy/m/d"))
second = book.add_sheet("第二")
second.write(0, 0, 7)
second.write(1, 1, "x")
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "two_sheets.xls"))
