#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: the hostile shapes a template must survive
with a clear error (generated here, so the repository holds no megabytes).

    python3 fuzz/make_corpus.py build-fuzz/corpus
    build-fuzz/fuzz/fuzz_expression -max_len=60000000 build-fuzz/corpus/expression
    build-fuzz/fuzz/fuzz_template_reader -max_len=70000000 build-fuzz/corpus/template_reader
    build-fuzz/fuzz/fuzz_csv build-fuzz/corpus/csv
    build-fuzz/fuzz/fuzz_data_sets build-fuzz/corpus/data_sets
"""
import os
import sys


def template(objects):
    body = "".join(
        f"<Object{i + 1}><Name Value=\"M{i}\"/><ClassName Value=\"TfrMemoView\"/>"
        f"<Memo><Memo Value=\"{text}\"/></Memo></Object{i + 1}>"
        for i, text in enumerate(objects))
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CONFIG><LazReport><Version Value=\"31\"/>"
            "<Pages><PageCount Value=\"1\"/><Page1><ClassName Value=\"TfrPageReport\"/>"
            f"<ObjectCount Value=\"{len(objects)}\"/>{body}</Page1></Pages></LazReport></CONFIG>")


def band(name, kind, top, dataset, memo):
    return (f"<Name Value=\"{name}\"/><Typ Value=\"gtBand\"/><BandType Value=\"{kind}\"/>"
            f"<DatasetStr Value=\"{dataset}\"/><Size><Top Value=\"{top}\"/>"
            "<Height Value=\"20\"/></Size>",
            f"<Name Value=\"{name}M\"/><Typ Value=\"gtMemo\"/><Size><Top Value=\"{top}\"/>"
            f"<Height Value=\"18\"/></Size><Data><Memo Value=\"{memo}\"/></Data>")


def master_detail():
    objects = [*band("T", "btReportTitle", 0, "", "[SUM([A.&quot;N&quot;])] [B.&quot;X&quot;]"),
               *band("M", "btMasterData", 40, "A", "[N] [A.&quot;T&quot;]"),
               *band("D", "btDetailData", 80, "B", "[X] [COUNT(M)]"),
               *band("M2", "btMasterData", 120, "[None]", "[LINE#]")]
    body = "".join(f"<Object{i + 1}>{o}</Object{i + 1}>" for i, o in enumerate(objects))
    return ("<?xml version=\"1.0\"?><CONFIG><LazReport><Version Value=\"31\"/><Pages>"
            "<PageCount Value=\"1\"/><Page1><PgSize Value=\"9\"/>"
            f"<ObjectCount Value=\"{len(objects)}\"/>{body}</Page1></Pages></LazReport></CONFIG>")


def main(out):
    expression = os.path.join(out, "expression")
    reader = os.path.join(out, "template_reader")
    os.makedirs(expression, exist_ok=True)
    os.makedirs(reader, exist_ok=True)
    csv = os.path.join(out, "csv")
    data_sets = os.path.join(out, "data_sets")
    os.makedirs(csv, exist_ok=True)
    os.makedirs(data_sets, exist_ok=True)
    seeds = {
        # A chain of 60,000 terms: once a stack overflow in the evaluator.
        os.path.join(expression, "long_chain"): "[1" + "+1" * 59999 + "]",
        # 20,000 concatenated texts of 1 KB: once quadratic.
        os.path.join(expression, "long_concatenation"):
            "['" + "a" * 1000 + "'" + ("+'" + "a" * 1000 + "'") * 19999 + "]",
        # A 50 MB memo and 100,000 objects: once minutes and gigabytes.
        os.path.join(reader, "huge_memo"): template(["x" * 50_000_000]),
        os.path.join(reader, "many_objects"): template(["x"] * 100_000),
        os.path.join(csv, "quoted"):
            'N,T,D\r\n1,"a, ""b""\nc",31.12.2024\r\n"1,234.50",,01.02.2024 10:30\n',
        # Separated by the record separator: the template, data set A, data set B.
        os.path.join(data_sets, "master_detail"):
            master_detail() + "\x1eN,T\n1,a\n2.50,b\n\x1eX\nx\ny\n",
    }
    for path, text in seeds.items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "corpus")
