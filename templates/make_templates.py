#!/usr/bin/env python3
"""Writes the four payment-order templates of this folder from the tables below.

    vir01.lrf   nalog za uplatu (Obrazac br. 1), drawn in full
    vir03.lrf   nalog za prenos (Obrazac br. 3), drawn in full
    vir03z.lrf  nalog za prenos drawn in full, amount box left empty
    vir03b.lrf  values of the nalog za prenos only, for pre-printed stock

Every position is in millimetres from the top-left corner of one form (210 x 99 mm);
three forms fill an A4 sheet, one order per form. To fit a given stock, change the
numbers in the tables (or STOCK_SHIFT_MM for vir03b.lrf) and run

    python3 templates/make_templates.py

The .lrf files are committed; building the program does not run this script.
"""

import os
import sys
from xml.sax.saxutils import quoteattr

# Moves every value of vir03b.lrf by (right, down) mm: calibration for one printer and stock.
STOCK_SHIFT_MM = (0.0, 0.0)

# Page printers leave the outer 4-5 mm of a sheet blank, so nothing sits within 4 mm of a
# form's top or bottom edge (the first and last forms touch the sheet's edges).
#
# Kinds of rows:
#   box    framed box; label just above it; value inside
#   line   signature or date line along y; label just below it; value just above it
#   mark   small empty box with its label to the left (hitno)
#   vline  vertical divider from y down h mm
#   text   fixed text (title, form number); "label" is the text, "value" its font size
#   qr     NBS IPS QR code of the slip (a square, quiet zone included); label below it
#
# kind     x      y     w     h     label                                  value
UPLATA = [
    ("text",  110.0,  4.0, 94.0,  5.0, "NALOG ZA UPLATU",                      "title"),
    ("box",     5.0,  9.0, 95.0, 13.0, "platilac",                             "[PL_OPIS]"),
    ("box",     5.0, 29.0, 95.0, 13.0, "svrha uplate",                         "[SV_OPIS]"),
    ("box",     5.0, 49.0, 95.0, 13.0, "primalac",                             "[PR_OPIS]"),
    ("line",    5.0, 73.0, 62.0,  0.0, "potpis platioca",                      None),
    ("line",    5.0, 86.0, 62.0,  0.0, "mesto i datum prijema",                "[MESTODAT]"),
    ("vline", 105.0,  9.0,  0.0, 81.0, None,                                   None),
    ("box",   110.0, 13.5, 20.0,  7.0, "šifra plaćanja",                       "[SIFPL]"),
    ("box",   133.0, 13.5, 14.0,  7.0, "valuta",                               "[VALUTA]"),
    ("box",   150.0, 13.5, 54.0,  7.0, "iznos",                                "=[IZNOS #N#,##0.00]"),
    ("box",   110.0, 30.5, 94.0,  7.0, "račun primaoca",                       "[PR_TR]"),
    ("box",   110.0, 47.5, 12.0,  7.0, "model i poziv na broj (odobrenje)",    "[PR_PNB21]"),
    ("box",   125.0, 47.5, 79.0,  7.0, None,                                   "[PR_PNB22]"),
    ("mark",  160.0, 62.0,  6.0,  6.0, "hitno",                                None),
    ("line",  110.0, 86.0, 45.0,  0.0, "datum izvršenja",                      "[DATUM #Ddd.mm.yyyy]"),
    ("qr",    172.0, 56.5, 32.0, 32.0, "NBS IPS QR",                           "[IPS_QR]"),
    ("text",    5.0, 91.0, 60.0,  3.5, "Obrazac br. 1",                        "form"),
]

PRENOS = [
    ("text",  110.0,  4.0, 94.0,  5.0, "NALOG ZA PRENOS",                      "title"),
    ("box",     5.0,  9.0, 95.0, 13.0, "platilac",                             "[PL_OPIS]"),
    ("box",     5.0, 29.0, 95.0, 13.0, "svrha plaćanja",                       "[SV_OPIS]"),
    ("box",     5.0, 49.0, 95.0, 13.0, "primalac",                             "[PR_OPIS]"),
    ("line",    5.0, 73.0, 62.0,  0.0, "pečat i potpis platioca",              None),
    ("line",    5.0, 86.0, 62.0,  0.0, "mesto i datum prijema",                "[MESTODAT]"),
    ("vline", 105.0,  9.0,  0.0, 81.0, None,                                   None),
    ("box",   110.0, 13.5, 20.0,  7.0, "šifra plaćanja",                       "[SIFPL]"),
    ("box",   133.0, 13.5, 14.0,  7.0, "valuta",                               "[VALUTA]"),
    ("box",   150.0, 13.5, 54.0,  7.0, "iznos",                                "=[IZNOS #N#,##0.00]"),
    ("box",   110.0, 27.0, 94.0,  7.0, "račun platioca",                       "[PL_TR]"),
    ("box",   110.0, 40.5, 12.0,  7.0, "model i poziv na broj (zaduženje)",    "[PL_PNB11]"),
    ("box",   125.0, 40.5, 79.0,  7.0, None,                                   "[PL_PNB12]"),
    ("box",   110.0, 54.0, 94.0,  7.0, "račun primaoca",                       "[PR_TR]"),
    ("box",   110.0, 67.5, 12.0,  7.0, "model i poziv na broj (odobrenje)",    "[PR_PNB21]"),
    ("box",   125.0, 67.5, 79.0,  7.0, None,                                   "[PR_PNB22]"),
    ("mark",  198.0, 80.0,  6.0,  6.0, "hitno",                                None),
    ("line",  110.0, 86.0, 45.0,  0.0, "datum izvršenja",                      "[DATUM #Ddd.mm.yyyy]"),
    ("text",    5.0, 91.0, 60.0,  3.5, "Obrazac br. 3",                        "form"),
]

FONT = "Arial"
VALUE_PT = 10
LABEL_PT = 7
TITLE_PT = 11
FORM_PT = 7

# ---------------------------------------------------------------------------------------
# Below: turning the tables into LazReport XML. Positions rarely need anything here.

# LazReport's layout units per millimetre (about 91 per inch, slightly different per axis).
UNITS_X = 93.0 / 1.022 / 25.4
UNITS_Y = 93.0 / 1.015 / 25.4
FORM_HEIGHT = 357  # units: 99 mm, so three forms fill the 1071 units of an A4 sheet
PAGE_WIDTH = 752   # units: A4 portrait
LABEL_HEIGHT_MM = 3.5
VALUE_LINE_MM = 5.5  # height of the value written above a line


def ux(mm):
    return int(round(mm * UNITS_X))


def uy(mm):
    return int(round(mm * UNITS_Y))


class Page:
    def __init__(self):
        self.objects = []
        self.counts = {}

    def name(self, prefix):
        self.counts[prefix] = self.counts.get(prefix, 0) + 1
        return "%s%d" % (prefix, self.counts[prefix])

    def add(self, xml):
        self.objects.append(xml)


def size_xml(x, y, w, h):
    return ("<Size><Left Value=\"%d\"/><Top Value=\"%d\"/><Width Value=\"%d\"/>"
            "<Height Value=\"%d\"/></Size>" % (x, y, w, h))


def frame_xml(borders, style="frsSolid", color="clBlack", width="1"):
    return ("<Frames><FrameColor Value=\"%s\"/><FrameStyle Value=\"%s\"/>"
            "<FrameWidth Value=\"%s\"/><FrameBorders Value=\"%s\"/></Frames>"
            % (color, style, width, borders))


def memo(page, prefix, rect_mm, text, size, align="taLeftJustify", layout="tlTop",
         framed=False, bold=False, wrap=False):
    x, y, w, h = rect_mm
    page.add(
        "<Name Value=%s/><ClassName Value=\"TfrMemoView\"/><Visible Value=\"True\"/>"
        "<Typ Value=\"gtMemo\"/>%s<Flags Value=\"%d\"/><FillColor Value=\"clNone\"/>%s"
        "<Data><Memo Value=%s/><Format Value=\"558\"/></Data>"
        "<Font><Name Value=\"%s\"/><Size Value=\"%d\"/><Color Value=\"clBlack\"/>"
        "<Style Value=\"%s\"/></Font>"
        "<Alignment Value=\"%s\"/><Layout Value=\"%s\"/><Angle Value=\"0\"/>"
        % (quoteattr(page.name(prefix)), size_xml(ux(x), uy(y), ux(w), uy(h)),
           2 if wrap else 0,
           frame_xml("frbLeft,frbTop,frbRight,frbBottom" if framed else ""),
           quoteattr(text), FONT, size, "fsBold" if bold else "", align, layout))


def line(page, x_mm, y_mm, w_mm, h_mm, style="frsSolid", color="clBlack", width="1"):
    page.add(
        "<Name Value=%s/><ClassName Value=\"TfrLineView\"/><Visible Value=\"True\"/>"
        "<Typ Value=\"gtLine\"/>%s<Flags Value=\"0\"/>%s"
        % (quoteattr(page.name("Line")), size_xml(ux(x_mm), uy(y_mm), ux(w_mm), uy(h_mm)),
           frame_xml("", style, color, width)))


def barcode(page, rect_mm, text, bar_type):
    """A TfrBarCodeView; the engine fills the square with the code and its quiet zone."""
    x, y, w, h = rect_mm
    page.add(
        "<Name Value=%s/><ClassName Value=\"TfrBarCodeView\"/><Visible Value=\"True\"/>"
        "<Typ Value=\"gtAddIn\"/>%s<Flags Value=\"1\"/>%s"
        "<BarCode BarType=\"%s\" ShowText=\"0\" CheckSum=\"0\" Zoom=\"1\" Angle=\"0\"/>"
        "<Data><Memo Value=%s/></Data>"
        % (quoteattr(page.name("Code")), size_xml(ux(x), uy(y), ux(w), uy(h)), frame_xml(""),
           bar_type, quoteattr(text)))


def value_align(value):
    return "taRightJustify" if "IZNOS" in value else "taLeftJustify"


def draw_form(page, rows, drawn=True, amount=True, shift=(0.0, 0.0)):
    """Adds one form's objects. drawn: lines, boxes and labels; amount: the amount value."""
    dx, dy = shift
    if drawn:
        # Dashed cut line along the top edge of every form.
        line(page, 0, 0.3, 210, 0, style="frsDash", color="clGray")
    for kind, x, y, w, h, label, value in rows:
        if value and "IZNOS" in value and not amount:
            value = ""
        if kind == "text":
            if drawn:
                title = value == "title"
                memo(page, "Title" if title else "Text", (x, y, w, h), label,
                     TITLE_PT if title else FORM_PT,
                     align="taRightJustify" if title else "taLeftJustify", bold=title)
        elif kind == "vline":
            if drawn:
                line(page, x, y, 0.01, h, width="1.5")
        elif kind == "mark":
            if drawn:
                memo(page, "Label", (x - 14, y + 1, 13, LABEL_HEIGHT_MM), label, LABEL_PT,
                     align="taRightJustify")
                memo(page, "Box", (x, y, w, h), "", VALUE_PT, framed=True)
        elif kind == "box":
            if drawn and label:
                memo(page, "Label", (x, y - LABEL_HEIGHT_MM, max(w, 60), LABEL_HEIGHT_MM),
                     label, LABEL_PT)
            multi = h > 10
            rect = (x + dx, y + dy, w, h)
            if drawn or value:
                memo(page, "Value" if value else "Box", rect, value or "", VALUE_PT,
                     align=value_align(value or ""), layout="tlTop" if multi else "tlCenter",
                     framed=drawn, wrap=multi)
        elif kind == "line":
            if drawn:
                line(page, x, y, w, 0)
                memo(page, "Label", (x, y + 0.5, w, LABEL_HEIGHT_MM), label, LABEL_PT,
                     align="taCenter")
            if value:
                memo(page, "Value", (x + dx, y - VALUE_LINE_MM + dy, w, VALUE_LINE_MM - 0.3),
                     value, VALUE_PT, align="taCenter", layout="tlBottom")
        elif kind == "qr":
            # The slip's code comes from the order list's IPS_QR column: empty, and so
            # nothing printed, when the order cannot make a valid code.
            barcode(page, (x + dx, y + dy, w, h), value, "bcCodeQR")
            if drawn:
                memo(page, "Label", (x, y + h + 0.3, w, LABEL_HEIGHT_MM), label, LABEL_PT,
                     align="taCenter")
        else:
            raise ValueError("unknown kind of row: %r" % kind)


def document(title, page):
    band = ("<Name Value=\"MasterData1\"/><ClassName Value=\"TfrBandView\"/>"
            "<Visible Value=\"True\"/><Typ Value=\"gtBand\"/>%s<Flags Value=\"0\"/>"
            "<BandType Value=\"btMasterData\"/><DatasetStr Value=\"frDBDataSet1\"/>"
            % size_xml(0, 0, PAGE_WIDTH, FORM_HEIGHT))
    objects = [band] + page.objects
    body = "".join("    <Object%d>%s</Object%d>\n" % (i + 1, o, i + 1)
                   for i, o in enumerate(objects))
    return (
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- Generated by make_templates.py; edit the tables there and run it again. -->\n"
        "<CONFIG>\n<LazReport>\n"
        "  <Version Value=\"31\"/>\n  <Title Value=%s/>\n"
        "  <Pages>\n  <PrintToDefault Value=\"True\"/>\n  <DoublePass Value=\"False\"/>\n"
        "  <PageCount Value=\"1\"/>\n  <Page1>\n"
        "    <Name Value=\"Page1\"/><ClassName Value=\"TfrPageReport\"/>\n"
        "    <Width Value=\"2100\"/><Height Value=\"2970\"/><PgSize Value=\"9\"/>\n"
        "    <Margins><left Value=\"0\"/><Top Value=\"0\"/><Right Value=\"0\"/>"
        "<Bottom Value=\"0\"/></Margins>\n"
        "    <Orientation Value=\"poPortrait\"/><UseMargins Value=\"False\"/>\n"
        "    <PrintToPrevPage Value=\"False\"/><ColCount Value=\"1\"/><ColGap Value=\"0\"/>\n"
        "    <ObjectCount Value=\"%d\"/>\n%s"
        "  </Page1>\n  </Pages>\n</LazReport>\n</CONFIG>\n"
        % (quoteattr(title), len(objects), body))


def build(rows, title, **options):
    page = Page()
    draw_form(page, rows, **options)
    return document(title, page)


TEMPLATES = {
    "vir01.lrf": lambda: build(UPLATA, "Nalog za uplatu (Obrazac br. 1)"),
    "vir03.lrf": lambda: build(PRENOS, "Nalog za prenos (Obrazac br. 3)"),
    "vir03z.lrf": lambda: build(PRENOS, "Nalog za prenos bez iznosa (Obrazac br. 3)",
                                amount=False),
    "vir03b.lrf": lambda: build(PRENOS, "Nalog za prenos, vrednosti za odštampane obrasce",
                                drawn=False, shift=STOCK_SHIFT_MM),
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, make in TEMPLATES.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(make())
        print("written", name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
