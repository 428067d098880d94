#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Plain Python 3 for everything but the JPEG seeds, which cjpeg (Debian: libjpeg-turbo-progs) encodes.
It only writes its own files, so other files in the corpus folders (found crashes) stay as they are.

    python3 fuzz/make_seeds.py
"""
import json
import pathlib
import struct
import subprocess
import tempfile
import zlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.encode() if isinstance(data, str) else data)


# --- PNG ----------------------------------------------------------------------------------------

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


# Adam7: (first column, first row, column step, row step) of each of the seven passes.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, colour_type, bit_depth, rows, extra=b"", interlaced=False):
    """`rows` are lists of samples per pixel (tuples), packed at `bit_depth`; filter type 0."""

    def pack(pixels):
        samples = [s for p in pixels for s in p]
        if bit_depth == 16:
            return b"".join(struct.pack(">H", s) for s in samples)
        if bit_depth == 8:
            return bytes(samples)
        bits = "".join(format(s, "0%db" % bit_depth) for s in samples)
        bits += "0" * (-len(bits) % 8)
        return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))

    if interlaced:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            for y in range(y0, height, dy):
                pixels = rows[y][x0::dx]
                if pixels:
                    raw += b"\0" + pack(pixels)
    else:
        raw = b"".join(b"\0" + pack(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def png_seeds():
    rgba = [[(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0)], [(10, 20, 30, 255), (200, 100, 50, 64), (0, 0, 0, 255)]]
    write("png_decode", "rgba_1x1.png", png(1, 1, 6, 8, [[(255, 128, 0, 255)]]))
    write("png_decode", "rgba_3x2.png", png(3, 2, 6, 8, rgba))
    write("png_decode", "rgb_3x2_interlaced.png",
          png(3, 2, 2, 8, [[p[:3] for p in row] for row in rgba], interlaced=True))
    write("png_decode", "grey_3x2.png", png(3, 2, 0, 8, [[(0,), (128,), (255,)], [(64,), (32,), (16,)]]))
    write("png_decode", "grey16_2x2.png", png(2, 2, 0, 16, [[(0,), (65535,)], [(4660,), (30000,)]]))
    write("png_decode", "grey_alpha_2x1.png", png(2, 1, 4, 8, [[(200, 255), (50, 100)]]))
    write("png_decode", "rgb16_1x1.png", png(1, 1, 2, 16, [[(65535, 0, 4096)]]))
    palette = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])) + chunk(b"tRNS", bytes([255, 0]))
    write("png_decode", "palette_3x2_trns.png", png(3, 2, 3, 2, [[(0,), (1,), (2,)], [(2,), (1,), (0,)]], palette))
    write("png_decode", "grey1_3x2_trns.png", png(3, 2, 0, 1, [[(0,), (1,), (0,)], [(1,), (1,), (0,)]],
                                                   chunk(b"tRNS", struct.pack(">H", 1))))


# --- JPEG ---------------------------------------------------------------------------------------

def jpeg_seeds():
    width, height = 16, 8
    pixels = bytes(v for y in range(height) for x in range(width) for v in (x * 16, y * 32, 255 - x * 8))
    ppm = b"P6 %d %d 255\n" % (width, height) + pixels
    grey = b"P5 3 2 255\n" + bytes([0, 128, 255, 64, 32, 16])
    seeds = {
        "baseline_16x8.jpg": (ppm, []),
        "progressive_16x8.jpg": (ppm, ["-progressive"]),
        "subsampled_restarts_16x8.jpg": (ppm, ["-sample", "2x2", "-restart", "1B"]),
        "arithmetic_16x8.jpg": (ppm, ["-arithmetic"]),
        "grey_3x2.jpg": (grey, []),
        "rgb_1x1.jpg": (b"P6 1 1 255\n\xff\x80\x00", ["-rgb"]),
    }
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "source.pnm"
        for name, (image, options) in seeds.items():
            source.write_bytes(image)
            write("jpeg_decode", name,
                  subprocess.run(["cjpeg", "-quality", "75", *options, str(source)], check=True,
                                 capture_output=True).stdout)


# --- Text inputs --------------------------------------------------------------------------------

def text_seeds():
    for name, text in {"empty": "", "one_byte": "Zg==", "two_bytes": "Zm8=", "three_bytes": "Zm9v",
                       "six_bytes": "Zm9vYmFy", "binary": "AP8Q7w==", "line_break": "Zm9v\nYmFy"}.items():
        write("base64", name, text)

    replies = {
        "login_reply.json": '{"error":0,"user":"demo","password":"demo1234","level":3}',
        "nested_reply.json": '{"error":"0","data":{"players":[{"name":"a","Password":"x"},{"name":"b",'
                             '"new_password":null}],"scores":[1,2.5,-3e2,true,false,null]}}',
        "list_reply.json": '[{"old_password":"p1"},{"password":["a","b"]},"password",12345678901234567890]',
        "labelled_reply.txt": 'Server response: {"password":"secret","ok":true}',
        "cut_short.txt": '{"user":"demo","password":"demo12',
        "form.txt": "name=demo&password=demo1234&lang=en",
        "unicode.json": '{"title":"Zo\\u00eb \\ud83c\\udfa8","passwordHint":"caf\u00e9"}',
        "scalar.json": "-0.0",
    }
    for name, text in replies.items():
        write("json_helpers", name, text)

    http = {
        "ok_length": "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
        "ok_json": 'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 27\r\n\r\n'
                   '{"error":0,"password":"pw"}',
        "ok_chunked": "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n2\r\nef\r\n0\r\n\r\n",
        "ok_until_close": "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\nall the rest",
        "continue_then_ok": "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n",
        "not_found": "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found",
        "redirect": "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n",
        "no_status_line": "Content-Length: 2\r\n\r\nok",
        "short_body": "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort",
    }
    for name, text in http.items():
        write("http_reply", name, text)

    indexes = {
        "one_region.json": '{"format":1,"size":16,"regions":[[0,0,16,8]]}',
        "two_regions.json": '{"format":1,"size":16,"regions":[[0,0,16,8],[0,8,16,8]]}',
        "three_regions.json": '{"format":1,"size":16,"regions":[[0,0,16,8],[0,8,16,8],[4,4,8,8]]}',
        "other_size.json": '{"format":1,"size":32,"regions":[[0,0,16,8]]}',
    }
    for name, text in indexes.items():
        write("picture_cache", name, text)

    catalogues = {
        "both.json": '[{"file":"two.svg","title":"Two","kind":"pour","regions":2},'
                     '{"file":"lines.svg","title":"Lines","kind":"paint","regions":0}]',
        "pour.json": '[{"file":"two.svg","title":"Two","kind":"pour","regions":2}]',
        "skipped.json": '[{"file":"two.svg","title":"Wrong count","kind":"pour","regions":3},'
                        '{"file":"missing.svg","title":"Missing","kind":"paint","regions":0},'
                        '{"file":"../two.svg","title":"Outside","kind":"pour","regions":2},{"file":1}]',
        "empty.json": "[]",
    }
    for name, text in catalogues.items():
        write("catalogue_load", name, text)

    svgs = {
        "regions.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><g id="regions">'
                       '<rect id="r1" width="100" height="60" fill="#fff"/><circle id="r2" cx="50" cy="75" r="25" '
                       'fill="#fff"/></g><g id="lines" stroke="#2e2a36" stroke-width="6" fill="none">'
                       '<path d="M0 60Q50 40 100 60"/><circle cx="50" cy="75" r="25"/></g></svg>',
        "sized_transformed.svg": '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 200 100" '
                                 'preserveAspectRatio="xMinYMax meet"><g transform="translate(20 10) rotate(15)">'
                                 '<rect id="r1" width="80" height="40" rx="8" fill="#fff"/></g>'
                                 '<g id="lines"><ellipse cx="150" cy="50" rx="40" ry="20" stroke="#000"/></g></svg>',
        "gradient_use.svg": '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                            'viewBox="0 0 10 10"><defs><linearGradient id="g"><stop offset="0" stop-color="red"/>'
                            '<stop offset="1" stop-color="blue" stop-opacity=".5"/></linearGradient>'
                            '<path id="p" d="M1 1L9 1L5 9Z"/></defs><use id="r1" xlink:href="#p" fill="url(#g)"/>'
                            '<use id="r2" xlink:href="#p" transform="scale(.5)" opacity=".5"/></svg>',
        "text_clip.svg": '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50"><clipPath id="c">'
                         '<circle cx="25" cy="25" r="20"/></clipPath><g id="lines" clip-path="url(#c)">'
                         '<text x="5" y="30" font-size="20">Ab</text><polyline points="0,0 50,50 0,50" '
                         'stroke="#2e2a36" stroke-dasharray="2 1"/></g></svg>',
    }
    for name, text in svgs.items():
        write("svg_load", name, text)

    sessions = {
        "frames.txt": '{"cmd":"frames","count":1}\n',
        "tap_button.txt": '{"cmd":"tree"}\n{"cmd":"tap","at":"Canvas/Button","id":7}\n{"cmd":"pref","key":"demo_taps"}\n',
        "type_text.txt": '{"cmd":"tap","at":"Canvas/Input"}\n{"cmd":"text","text":"Zo\u00eb"}\n'
                         '{"cmd":"key","name":"Backspace"}\n{"cmd":"tree","path":"Canvas/Input"}\n',
        "press_drag.txt": '{"cmd":"press","at":[640,360],"seconds":0.1}\n{"cmd":"press","at":"Canvas/Button"}\n'
                          '{"cmd":"release","at":[10,10]}\n'
                          '{"cmd":"drag","from":"Canvas/List","to":[940,520],"steps":4}\n',
        "advance_quit.txt": '{"cmd":"advance","seconds":0.5}\n{"cmd":"screenshot","path":"shot.png"}\n'
                            '{"cmd":"key","name":"Space","action":"down"}\n{"cmd":"quit"}\n{"cmd":"frames","count":1}\n',
        "back_key.txt": '{"cmd":"key","name":"Escape"}\n{"cmd":"frames","count":1}\n',
        "bad_lines.txt": 'not json\n[1,2]\n{"cmd":"fly"}\n{"cmd":"tap","at":[1e9,0]}\n{"cmd":"frames"}',
    }
    for name, text in sessions.items():
        write("automation_line", name, text)


# --- Files and replies of the framework and the game ---------------------------------------------

def step(kind, tints=(), patch=None):
    out = struct.pack("<BI", kind, len(tints))
    for region, before, after in tints:
        out += struct.pack("<iII", region, before, after)
    if patch is None:
        return out + b"\0"
    rect, packed = patch
    return out + b"\1" + struct.pack("<iiiiQ", *rect, len(packed)) + packed


def wav(data_bytes, declared=None, byte_rate=16000):
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, byte_rate, 2, 16)
    declared = len(data_bytes) if declared is None else declared
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", declared) + data_bytes
    return b"RIFF" + struct.pack("<I", len(body)) + body


def framework_seeds():
    packs = {
        "pack.json": json.dumps({"key": "vi", "lang_key": "vi", "lang_framework": json.dumps(
            {"setting": "C\u00e0i \u0111\u1eb7t", "login": "\u0110\u0103ng nh\u1eadp"}), "lang_app": json.dumps(
            {"bk_music_games": "Nh\u1ea1c n\u1ec1n", "count": 3, "on": True})}),
        "tables_as_objects.json": '{"key":"fr","lang_framework":{"setting":"R\\u00e9glages"},"lang_app":[1]}',
        "no_key.json": '{"lang_framework":"{}","lang_app":"{\\"a\\":null}"}',
        "deep_table.json": '{"key":"de","lang_app":"{\\"a\\":[[[{\\"b\\":1}]]],\\"c\\":\\"d\\"}"}',
        "not_object.json": '["key","vi"]',
    }
    for name, text in packs.items():
        write("lang_pack", name, text)

    fill = step(0, [(0, 0xFFFFFFFF, 0xFF0000FF)])
    steps = {
        "empty": struct.pack("<II", 0, 0),
        "fills": struct.pack("<II", 2, 1) + fill + step(0, [(1, 0xFFFFFFFF, 0x00FF00FF)]),
        "reset": struct.pack("<II", 3, 3) + fill + step(2, [(0, 0xFF0000FF, 0xFFFFFFFF), (1, 1, 2)]) + fill,
        "patch": struct.pack("<II", 1, 0) + step(1, patch=((2, 3, 4, 5), zlib.compress(bytes(range(64))))),
    }
    for name, data in steps.items():
        write("step_log", name, data)

    windows = {
        "placed.json": '{"x":100,"y":80,"width":1280,"height":720,"fullscreen":false,"maximized":false}',
        "fullscreen.json": '{"x":-1900,"y":0,"width":1920,"height":1080,"fullscreen":true,"maximized":true}',
        "tiny.json": '{"x":0,"y":0,"width":1,"height":1}',
        "huge.json": '{"x":1048576,"y":-1048576,"width":65536,"height":65536}',
        "wrong_types.json": '{"x":"1","y":1.5,"width":true,"height":null}',
    }
    for name, text in windows.items():
        write("window_placement", name, text)

    user_dirs = {
        "desktop.dirs": '# written by the desktop\nXDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_PICTURES_DIR="$HOME/Pictures"\n'
                        'XDG_DOCUMENTS_DIR="/srv/docs"\n',
        "escaped.dirs": 'XDG_PICTURES_DIR="$HOME/My \\"Pictures\\""\r\n  XDG_DOCUMENTS_DIR="$HOME"\n',
        "shell.dirs": 'XDG_PICTURES_DIR="$(rm -rf ~)"\nXDG_DOCUMENTS_DIR=`id`\nXDG_PICTURES_DIR="$HOMEX/a"\n',
        "relative.dirs": 'XDG_PICTURES_DIR="Pictures"\nXDG_DOCUMENTS_DIR="$HOME/../other"\n',
    }
    for name, text in user_dirs.items():
        write("user_dirs", name, text)

    sep = b"\xff"
    forms = {
        "texts": b"\0act=login" + sep + b"\0user=Zo\xc3\xab" + sep + b"\0password=a&b=c%20d",
        "avatar": b"\0act=update_account" + sep + b"\x03avatar=face.png\xfe\x89PNG\r\n\x1a\n\0\0" + sep + b"\0lang=vi",
        "awkward_names": b"\0a\"b=1" + sep + b"\x01line\r\nbreak=x\"y.bin\xfe--\r\n\r\n" + sep + b"\0=empty",
        "twice": b"\0a=1" + sep + b"\0a=2" + sep + b"\x05f=\xfe\xff\0",
    }
    for name, data in forms.items():
        write("multipart", name, data)

    for source in ("png_decode/rgba_3x2.png", "png_decode/palette_3x2_trns.png", "jpeg_decode/baseline_16x8.jpg",
                   "jpeg_decode/progressive_16x8.jpg"):
        path = CORPUS / source
        if path.exists():
            for target in ("avatar", "avatar_upload"):
                write(target, path.name, path.read_bytes())

    tone = bytes(b & 0xFF for b in range(200))
    audio = {
        "tone.wav": wav(tone),
        "lying_size.wav": wav(tone, declared=0x803F0190),
        "no_rate.wav": wav(tone, byte_rate=0),
        "id3.mp3": b"ID3\x04\0\0\0\0\0\x10" + bytes(16) + b"\xff\xfb\x90\x64" + bytes(64),
        "frame.mp3": b"\xff\xfb\x90\x64" + bytes(413),
    }
    for name, data in audio.items():
        write("audio_sniff", name, data)

    replies = {
        "ranking.json": '[{"name":"Lena","scores":"900000","user_id":"1","lang":"vi","avatar":""},'
                        '{"name":"Tom","scores":12,"user_id":2,"lang":"en","avatar":"http://example.invalid/a.png"}]',
        "music.json": '[{"id":"1","name":"Morning","link":"http://example.invalid/1.mp3"},'
                      '{"id":"2","name":"Rain","link":""},{"name":"no id"}]',
        "house_ad.json": '{"name":"Star Hopper","tip":"Fly","url":"https://example.invalid/","icon":""}',
        "mixed.json": '[{"name":"x"},7,"y",null,[],{"id":1,"name":2,"link":3}]',
        "not_list.json": '{"error":1}',
    }
    for name, text in replies.items():
        write("server_replies", name, text)


if __name__ == "__main__":
    png_seeds()
    jpeg_seeds()
    text_seeds()
    framework_seeds()
