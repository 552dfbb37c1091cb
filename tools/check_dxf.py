#!/usr/bin/python3
"""Checks that DXF files load in a real CAD library: each file is read with ezdxf.readfile and audited.

    /usr/bin/python3 tools/check_dxf.py FILE.dxf...

A file fails when it does not load, starts with a byte-order mark, has a line not ended by CR LF, or when
the audit reports an error or fixes anything but the one thing ezdxf always fixes in files without
handles: the SEQEND of a polyline inside a block definition gets no owner and is rebuilt. Every fault is
printed with its file. Exit status: 0 all files pass, 1 a file fails, 3 ezdxf is not installed.
"""
import re
import sys

try:
    import ezdxf
    from ezdxf.audit import AuditError
except ImportError:
    print("check_dxf: the Python module ezdxf is not installed (Debian: python3-ezdxf)", file=sys.stderr)
    sys.exit(3)


SEQEND_FIX = re.compile(r"^Deleted SEQEND\(#\w+\) entity with invalid owner handle")


def raw_faults(path):
    with open(path, "rb") as f:
        data = f.read()
    faults = []
    if data.startswith(b"\xef\xbb\xbf") or data.startswith(b"\xff\xfe") or data.startswith(b"\xfe\xff"):
        faults.append("starts with a byte-order mark")
    if not data.endswith(b"\r\n"):
        faults.append("the last line has no CR LF")
    if data.replace(b"\r\n", b"").find(b"\n") >= 0 or data.replace(b"\r\n", b"").find(b"\r") >= 0:
        faults.append("a line break other than CR LF")
    return faults


def polylines_in_blocks(doc):
    count = 0
    for block in doc.blocks:
        if block.name.lower() in ("*model_space", "*paper_space", "$model_space", "$paper_space"):
            continue
        count += sum(1 for e in block if e.dxftype() == "POLYLINE")
    return count


def check(path):
    faults = raw_faults(path)
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # any failure to load is the finding
        return faults + ["does not load: %s: %s" % (type(e).__name__, e)]
    auditor = doc.audit()
    for error in auditor.errors:
        faults.append("audit error %s: %s" % (error.code, error.message))
    seqend_fixes = 0
    for fix in auditor.fixes:
        # ezdxf names the entity only in the message.
        if fix.code == AuditError.INVALID_OWNER_HANDLE and SEQEND_FIX.match(fix.message):
            seqend_fixes += 1
            continue
        faults.append("audit fix %s: %s" % (fix.code, fix.message))
    if seqend_fixes > polylines_in_blocks(doc):
        faults.append("%d SEQEND owner fixes, more than the polylines inside blocks" % seqend_fixes)
    return faults


def main(paths):
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    failed = 0
    for path in paths:
        faults = check(path)
        for fault in faults:
            print("%s: %s" % (path, fault))
        failed += bool(faults)
    if failed:
        print("check_dxf: %d of %d files fail" % (failed, len(paths)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
