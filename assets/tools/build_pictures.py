"""Writes assets/pictures/*.svg and catalogue.json from the drawings in assets/pictures/src, or a
picture pack's (assets/packs/<key>/) from its src and pack.json.

Run from anywhere: python3 assets/tools/build_pictures.py [--pack assets/packs/<key>] [name ...]
"""
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "..", "pictures")
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in the source tree

# Display order of the catalogue.
ORDER = ["strawberry", "icecream", "fish", "flowerpot", "dinosaur", "car", "cat", "cupcake", "boat",
         "castle", "owl", "cactus", "rocket", "butterfly", "balloon", "train", "house"]


def load(folder, name):
    found = importlib.util.spec_from_file_location(name, os.path.join(folder, "src", name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.pic


def build(folder, order, names, titles=None):
    """Writes the SVGs of `names` (all when empty) and the catalogue of `order` into `folder`.
    A pack's catalogue also carries every picture's title in each of its languages."""
    catalogue = []
    for name in order:
        pic = load(folder, name)
        if not names or name in names:
            with open(os.path.join(folder, name + ".svg"), "w") as f:
                f.write(pic.svg())
        entry = {"file": name + ".svg", "title": pic.title, "kind": pic.kind,
                 "regions": pic.region_count()}
        if titles is not None:
            entry["titles"] = dict(titles[name], en=pic.title)
        catalogue.append(entry)
    with open(os.path.join(folder, "catalogue.json"), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in catalogue) + "\n]\n")
    for e in catalogue:
        print(f'{e["file"]:20} {e["kind"]:6} {e["regions"]:3}  {e["title"]}')


def main(args):
    if args[:1] == ["--pack"] and len(args) > 1:
        folder = args[1]
        with open(os.path.join(folder, "pack.json")) as f:
            pack = json.load(f)
        build(folder, pack["order"], args[2:], pack["titles"])
    else:
        build(PICTURES, ORDER, args)


if __name__ == "__main__":
    main(sys.argv[1:])
