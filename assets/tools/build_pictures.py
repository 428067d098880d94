"""Writes assets/pictures/*.svg and catalogue.json from the drawings in assets/pictures/src.

Run from anywhere: python3 assets/tools/build_pictures.py [name ...]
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


def load(name):
    found = importlib.util.spec_from_file_location(name, os.path.join(PICTURES, "src", name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.pic


def main(names):
    catalogue = []
    for name in ORDER:
        pic = load(name)
        if not names or name in names:
            with open(os.path.join(PICTURES, name + ".svg"), "w") as f:
                f.write(pic.svg())
        catalogue.append({"file": name + ".svg", "title": pic.title, "kind": pic.kind,
                          "regions": pic.region_count()})
    with open(os.path.join(PICTURES, "catalogue.json"), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in catalogue) + "\n]\n")
    for e in catalogue:
        print(f'{e["file"]:20} {e["kind"]:6} {e["regions"]:3}  {e["title"]}')


if __name__ == "__main__":
    main(sys.argv[1:])
