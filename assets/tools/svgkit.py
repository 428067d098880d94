"""A small kit for drawing the colouring pictures in painter's order.

A picture is a list of items drawn back to front, as on paper: later shapes hide what lies under
them. The kit turns that into the game's picture format (see assets/pictures/README.md): each
region's fill and each outline is masked by the fills of the shapes drawn after it, so regions do
not overlap and no line shows through a shape in front of it.

Shapes are built from points in Python (so they can be moved, scaled, mirrored) and keep their
bounding box, which keeps every mask down to the shapes that really lie over the item.
"""

import math

LINE_COLOUR = "#2e2a36"
OUTLINE = 8
DETAIL = 6
SIZE = 1000
FRAME = (24, 24, 952, 952, 56)  # x, y, w, h, corner radius of the card every picture sits on


def fmt(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pt(p):
    return f"{fmt(p[0])} {fmt(p[1])}"


class Shape:
    """A closed outline: an SVG element without paint attributes, and its bounding box."""

    def __init__(self, tag, attrs, bbox, fill_rule=None, clip=False):
        self.tag, self.attrs, self.bbox = tag, attrs, bbox
        self.fill_rule, self.clip = fill_rule, clip

    def element(self, element_id):
        attrs = dict(self.attrs)
        if self.fill_rule:
            attrs["fill-rule"] = self.fill_rule
        text = " ".join(f'{k}="{v}"' for k, v in attrs.items())
        return f'<{self.tag} id="{element_id}" {text}/>'


class Path:
    """Absolute segments only, so every point can be transformed and bounded."""

    def __init__(self):
        self.segments = []  # (command, [points])

    def move(self, p):
        self.segments.append(("M", [p]))
        return self

    def line(self, *ps):
        for p in ps:
            self.segments.append(("L", [p]))
        return self

    def curve(self, c1, c2, p):
        self.segments.append(("C", [c1, c2, p]))
        return self

    def quad(self, c, p):
        self.segments.append(("Q", [c, p]))
        return self

    def close(self):
        self.segments.append(("Z", []))
        return self

    def extend(self, other):
        self.segments.extend(other.segments)
        return self

    def points(self):
        return [p for _, ps in self.segments for p in ps]

    def mapped(self, f):
        out = Path()
        out.segments = [(c, [f(p) for p in ps]) for c, ps in self.segments]
        return out

    def d(self):
        return " ".join(c + (" " + " ".join(pt(p) for p in ps) if ps else "") for c, ps in self.segments)

    def bbox(self):
        return bbox_of(self.points())


def bbox_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def union_bbox(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def overlaps(a, b, margin=0):
    return not (a[2] + margin < b[0] or b[2] + margin < a[0] or
                a[3] + margin < b[1] or b[3] + margin < a[1])


# ---- building outlines -------------------------------------------------------------------------

def path_shape(path, fill_rule=None, clip=False):
    return Shape("path", {"d": path.d()}, path.bbox(), fill_rule, clip)


def poly(points, clip=False):
    p = Path().move(points[0]).line(*points[1:]).close()
    return path_shape(p, clip=clip)


def smooth_path(points, closed=True, tension=1.0):
    """A Catmull-Rom curve through the points, as cubic segments."""
    n = len(points)
    p = Path().move(points[0])
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        p.curve(c1, c2, p2)
    if closed:
        p.close()
    return p


def catmull(points, steps=12, closed=False):
    """Points along a Catmull-Rom curve through `points`."""
    n = len(points)
    out = []
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1, p2 = points[i], points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t +
                                    (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2 +
                                    (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    if not closed:
        out.append(points[-1])
    return out


def strip(points, width_start, width_end=None, round_end=True, round_start=False, clip=False):
    """A band of changing width along a smooth centre line: stems, tails, branches, seaweed."""
    width_end = width_start if width_end is None else width_end
    line = catmull(points)
    n = len(line)
    left, right = [], []
    for i, (x, y) in enumerate(line):
        a = line[max(i - 1, 0)]
        b = line[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length, dx / length
        w = (width_start + (width_end - width_start) * i / (n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))

    def cap(centre, frm, to, w):
        a0 = math.atan2(frm[1] - centre[1], frm[0] - centre[0])
        return [(centre[0] + w * math.cos(a0 - math.pi * k / 8), centre[1] + w * math.sin(a0 - math.pi * k / 8))
                for k in range(1, 8)]

    pts = list(left)
    if round_end:
        pts += cap(line[-1], left[-1], right[-1], width_end / 2)
    pts += list(reversed(right))
    if round_start:
        pts += cap(line[0], right[0], left[0], width_start / 2)
    return poly(pts, clip=clip)


def blob(points, clip=False, tension=1.0):
    return path_shape(smooth_path(points, True, tension), clip=clip)


def circle(cx, cy, r, clip=False):
    return Shape("circle", {"cx": fmt(cx), "cy": fmt(cy), "r": fmt(r)},
                 (cx - r, cy - r, cx + r, cy + r), clip=clip)


def ellipse(cx, cy, rx, ry, angle=0, clip=False):
    attrs = {"cx": fmt(cx), "cy": fmt(cy), "rx": fmt(rx), "ry": fmt(ry)}
    a = math.radians(angle)
    hw = math.sqrt((rx * math.cos(a)) ** 2 + (ry * math.sin(a)) ** 2)
    hh = math.sqrt((rx * math.sin(a)) ** 2 + (ry * math.cos(a)) ** 2)
    if angle:
        attrs["transform"] = f"rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})"
    return Shape("ellipse", attrs, (cx - hw, cy - hh, cx + hw, cy + hh), clip=clip)


def rounded_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = 0.5523 * r
    p = Path().move((x + r, y)).line((x + w - r, y))
    p.curve((x + w - r + k, y), (x + w, y + r - k), (x + w, y + r))
    p.line((x + w, y + h - r))
    p.curve((x + w, y + h - r + k), (x + w - r + k, y + h), (x + w - r, y + h))
    p.line((x + r, y + h))
    p.curve((x + r - k, y + h), (x, y + h - r + k), (x, y + h - r))
    p.line((x, y + r))
    p.curve((x, y + r - k), (x + r - k, y), (x + r, y))
    return p.close()


def rect(x, y, w, h, r=0, clip=False):
    if r <= 0:
        return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], clip=clip)
    return path_shape(rounded_rect_path(x, y, w, h, r), clip=clip)


def regular(cx, cy, r, n, rotation=-90, clip=False):
    pts = [(cx + r * math.cos(math.radians(rotation + 360 * i / n)),
            cy + r * math.sin(math.radians(rotation + 360 * i / n))) for i in range(n)]
    return poly(pts, clip=clip)


def star_points(cx, cy, r_out, r_in, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in, n=5, rotation=-90, rounded=False):
    pts = star_points(cx, cy, r_out, r_in, n, rotation)
    return blob(pts, tension=0.35) if rounded else poly(pts)


def petal(cx, cy, length, width, angle, inner=0):
    """A leaf-like petal from (cx, cy) outwards at `angle` degrees (0 = right, 90 = down)."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    vx, vy = -uy, ux

    def at(t, s):
        return (cx + ux * t + vx * s, cy + uy * t + vy * s)

    p = Path().move(at(inner, 0))
    p.curve(at(inner + length * 0.25, width * 0.6), at(inner + length * 0.8, width * 0.55), at(inner + length, 0))
    p.curve(at(inner + length * 0.8, -width * 0.55), at(inner + length * 0.25, -width * 0.6), at(inner, 0))
    return path_shape(p.close())


def arc_points(cx, cy, rx, ry, a0, a1, steps=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def frame():
    """The whole card: the usual first region, the sky or the wall behind everything."""
    x, y, w, h, r = FRAME
    return rect(x, y, w, h, r)


def wave_top_ground(y_points, clip=True):
    """Ground from a wavy top edge (points left to right, beyond the frame) down past the frame."""
    p = smooth_path(y_points, closed=False)
    p.line((y_points[-1][0], 1010), (y_points[0][0], 1010)).close()
    return path_shape(p, clip=clip)


def heart(cx, cy, size):
    """A heart `size` wide, centred on (cx, cy)."""
    def at(x, y):
        return (cx + x * size, cy + y * size)
    p = Path().move(at(0, -0.28))
    p.curve(at(0.05, -0.52), at(0.5, -0.6), at(0.5, -0.22))
    p.curve(at(0.5, 0.08), at(0.12, 0.3), at(0, 0.5))
    p.curve(at(-0.12, 0.3), at(-0.5, 0.08), at(-0.5, -0.22))
    p.curve(at(-0.5, -0.6), at(-0.05, -0.52), at(0, -0.28))
    return path_shape(p.close())


def circles_outline(cx, cy, circles, steps=120):
    """Points around the outside of overlapping circles (x, y, r), seen from (cx, cy), which must
    lie inside them all's union and see every part of its edge."""
    pts = []
    for k in range(steps):
        a = 2 * math.pi * k / steps
        dx, dy = math.cos(a), math.sin(a)
        far = 0
        for px, py, r in circles:
            # where the ray from the centre leaves this circle, if it meets it at all
            ox, oy = cx - px, cy - py
            b = ox * dx + oy * dy
            disc = b * b - (ox * ox + oy * oy - r * r)
            if disc >= 0:
                far = max(far, -b + math.sqrt(disc))
        pts.append((cx + dx * far, cy + dy * far))
    return pts


def cloud(cx, cy, w, h, flat=True):
    """A puffy cloud w x h around (cx, cy), flat below unless `flat` is off (a bush, a tree top)."""
    puffs = [(-0.28, 0.12, 0.36), (-0.04, -0.08, 0.48), (0.22, 0.02, 0.40), (0.34, 0.18, 0.30),
             (-0.36, 0.22, 0.26)]
    pts = circles_outline(cx, cy, [(cx + x * w, cy + y * h, r * h) for x, y, r in puffs])
    if flat:
        bottom = cy + h * 0.42
        pts = [(x, min(y, bottom)) for x, y in pts]
    return poly(pts)


def flower(cx, cy, r, petals=5, rotation=-90):
    """A flower head of round petals, r from the middle to the petals' tips."""
    pr = r * math.sin(math.pi / petals) * 0.92
    ring = [(cx + (r - pr) * math.cos(math.radians(rotation + 360 * i / petals)),
             cy + (r - pr) * math.sin(math.radians(rotation + 360 * i / petals)), pr)
            for i in range(petals)]
    return poly(circles_outline(cx, cy, ring + [(cx, cy, r - pr)], steps=30 * petals))


def clip_segment(a, b, convex):
    """The part of the segment a-b inside a convex polygon (points in either turning order), or
    None: for hatching inside a shape."""
    n = len(convex)
    area = sum(convex[i][0] * convex[(i + 1) % n][1] - convex[(i + 1) % n][0] * convex[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    t0, t1 = 0.0, 1.0
    dx, dy = b[0] - a[0], b[1] - a[1]
    for i in range(n):
        (x0, y0), (x1, y1) = convex[i], convex[(i + 1) % n]
        # inside means on the left of each edge for a positive turning order
        ex, ey = x1 - x0, y1 - y0
        num = sign * (ex * (a[1] - y0) - ey * (a[0] - x0))
        den = sign * (ex * dy - ey * dx)
        if den == 0:
            if num < 0:
                return None
            continue
        t = -num / den
        if den > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return None
    return (a[0] + dx * t0, a[1] + dy * t0), (a[0] + dx * t1, a[1] + dy * t1)


# ---- transforms of points ----------------------------------------------------------------------

def mirror_x(points, axis=500):
    return [(2 * axis - x, y) for x, y in points]


def rotate_points(points, cx, cy, angle):
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def moved(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def scaled(points, cx, cy, k):
    return [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in points]


# ---- the picture -------------------------------------------------------------------------------

class Item:
    def __init__(self, kind, shapes, width=OUTLINE, fill=None, occludes=True):
        self.kind = kind            # "region", "shape" (outline only), "detail", "ink"
        self.shapes = shapes
        self.width = width
        self.fill = fill
        self.occludes = occludes
        self.bbox = union_bbox([s.bbox for s in shapes])


class Picture:
    def __init__(self, title, kind, frame=True):
        assert kind in ("pour", "paint")
        self.title, self.kind, self.frame = title, kind, frame
        self.items = []

    # A region to colour: one closed shape, or a few that take one colour together.
    def region(self, *shapes):
        kind = "region" if self.kind == "pour" else "shape"
        self.items.append(Item(kind, list(shapes)))

    # An outlined shape that hides what is behind it but is not a region of its own.
    def shape(self, *shapes):
        self.items.append(Item("shape", list(shapes)))

    # An open line: a crease, a whisker, a stripe. Hidden by later shapes, hides nothing; with
    # `clip` it stops at the card's edge.
    def detail(self, path, width=DETAIL, clip=False):
        s = Shape("path", {"d": path.d()}, path.bbox(), clip=clip)
        self.items.append(Item("detail", [s], width=width, occludes=False))

    def curve(self, points, width=DETAIL, clip=False):
        self.detail(smooth_path(points, closed=False), width, clip)

    def lines(self, points, width=DETAIL, clip=False):
        self.detail(Path().move(points[0]).line(*points[1:]), width, clip)

    # A filled dark (or white) mark drawn with the lines: pupils, noses, highlights.
    def ink(self, shape, fill=LINE_COLOUR):
        self.items.append(Item("ink", [shape], fill=fill, occludes=False))

    def region_count(self):
        return sum(1 for i in self.items if i.kind == "region")

    # ---- output ----

    def svg(self):
        defs, masks, regions, lines = [], [], [], []
        shape_ids = {}
        for n, item in enumerate(self.items):
            for k, s in enumerate(item.shapes):
                sid = f"s{n + 1}" + (chr(ord('a') + k) if len(item.shapes) > 1 else "")
                shape_ids[id(s)] = sid
                defs.append(s.element(sid))

        def clip_attr(s):
            return ' clip-path="url(#frame)"' if s.clip else ""

        def mask_for(n, item):
            margin = item.width
            later = [s for later_item in self.items[n + 1:] if later_item.occludes
                     for s in later_item.shapes if overlaps(s.bbox, item.bbox, margin)]
            if not later:
                return ""
            mid = f"m{n + 1}"
            uses = "".join(f'<use href="#{shape_ids[id(s)]}"{clip_attr(s)}/>' for s in later)
            # The mask covers only the item with its stroke, inside the card: the renderer works
            # through the mask's whole area for every masked item, and a picture has dozens.
            pad = item.width
            x0, y0 = max(item.bbox[0] - pad, 0), max(item.bbox[1] - pad, 0)
            x1, y1 = min(item.bbox[2] + pad, SIZE), min(item.bbox[3] + pad, SIZE)
            box = f'x="{fmt(x0)}" y="{fmt(y0)}" width="{fmt(x1 - x0)}" height="{fmt(y1 - y0)}"'
            masks.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" {box}><rect {box} '
                         f'fill="#fff"/><g fill="#000">{uses}</g></mask>')
            return f' mask="url(#{mid})"'

        region_number = 0
        for n, item in enumerate(self.items):
            mask = mask_for(n, item)
            uses = [f'<use href="#{shape_ids[id(s)]}"{clip_attr(s)}/>' for s in item.shapes]
            if item.kind == "region":
                region_number += 1
                rid = f"r{region_number}"
                if len(uses) == 1:
                    regions.append(uses[0].replace("<use ", f'<use id="{rid}" ', 1).replace("/>", f"{mask}/>"))
                else:
                    regions.append(f'<g id="{rid}"{mask}>{"".join(uses)}</g>')
            width = "" if item.width == OUTLINE else f' stroke-width="{item.width}"'
            paint = f' fill="{item.fill}" stroke="none"' if item.kind == "ink" else ""
            body = "".join(uses)
            if len(uses) == 1 and not width and not paint:
                lines.append(body.replace("/>", f"{mask}/>"))
            else:
                lines.append(f"<g{mask}{width}{paint}>{body}</g>")

        if self.frame:
            x, y, w, h, r = FRAME
            lines.append(f'<path d="{rounded_rect_path(x, y, w, h, r).d()}"/>')
        fx, fy, fw, fh, fr = FRAME
        clip = f'<clipPath id="frame"><path d="{rounded_rect_path(fx, fy, fw, fh, fr).d()}"/></clipPath>'
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIZE} {SIZE}" '
               f'width="{SIZE}" height="{SIZE}">',
               f"<title>{self.title}</title>",
               "<defs>", clip, *defs, *masks, "</defs>",
               '<g id="regions" fill="#fff">', *regions, "</g>",
               f'<g id="lines" fill="none" stroke="{LINE_COLOUR}" stroke-width="{OUTLINE}" '
               'stroke-linecap="round" stroke-linejoin="round">', *lines, "</g>",
               "</svg>"]
        return "\n".join(out) + "\n"
