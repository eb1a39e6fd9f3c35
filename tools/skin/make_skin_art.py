#!/usr/bin/env python3
"""Writes Sonolux's own picture set into resources/skin/.

Every picture is drawn here as SVG by hand: the tool-bar icons on a 16-pixel
grid, the display panel and its keys at their pixel sizes. Keeping them in
one script keeps the stroke widths, radii and colours of the whole set in
step; run it again after changing a drawing and commit its output.

    python3 tools/skin/make_skin_art.py [output folder]

Colours the program replaces when it loads a tool-bar icon, so the set follows
the desktop's light or dark palette:
    currentColor  the ink (the palette's button text)
    #2a7fd4       the accent
    #d93a3a       the warning colour (record, remove)
The wallpaper tile uses #e8e8e8 (ground) and #d4d4d4 (pattern) the same way.
The display panel and its keys have fixed colours: it is a device of its own.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "skin"))

ACCENT = "#2a7fd4"
WARN = "#d93a3a"

# --- tool-bar icons: 16 x 16, 1-pixel ink strokes on half-pixel lines -------


def icon(body):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
        'fill="none" stroke="currentColor" stroke-width="1" stroke-linecap="round" '
        'stroke-linejoin="round">\n' + body.strip() + "\n</svg>\n"
    )


def plus_badge(cx=12, cy=12, arm=3, colour=ACCENT):
    return (
        f'<path d="M{cx} {cy - arm}v{2 * arm}M{cx - arm} {cy}h{2 * arm}" stroke="{colour}" '
        'stroke-width="2" stroke-linecap="butt"/>'
    )


def minus_badge(cx=12, cy=12, arm=3, colour=WARN):
    return (
        f'<path d="M{cx - arm} {cy}h{2 * arm}" stroke="{colour}" stroke-width="2" '
        'stroke-linecap="butt"/>'
    )


def gear_path(cx, cy, outer, inner, teeth, tooth_share=0.5):
    """A gear outline: flat-topped teeth between two radii."""
    points = []
    step = 2 * math.pi / teeth
    half_tooth = step * tooth_share / 2
    for i in range(teeth):
        a = i * step - math.pi / 2
        for angle, radius in (
            (a - half_tooth * 1.35, inner),
            (a - half_tooth, outer),
            (a + half_tooth, outer),
            (a + half_tooth * 1.35, inner),
        ):
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    d = "M" + "L".join(f"{x:.2f} {y:.2f}" for x, y in points) + "Z"
    return d


def power_arc(cx, cy, r, gap_deg):
    start = math.radians(-90 + gap_deg)
    end = math.radians(-90 - gap_deg)
    x0, y0 = cx + r * math.cos(start), cy + r * math.sin(start)
    x1, y1 = cx + r * math.cos(end), cy + r * math.sin(end)
    return f"M{x0:.2f} {y0:.2f}A{r} {r} 0 1 1 {x1:.2f} {y1:.2f}"


DOC = "M{r} 14.5H3.5a1 1 0 0 1-1-1V2.5a1 1 0 0 1 1-1H8.5L11.5 4.5V{b}"
FOLD = '<path d="M8.5 1.5V4.5H11.5"/>'
FOLDER = (
    '<path d="M{r} 13.5H2.5a1 1 0 0 1-1-1V3.5a1 1 0 0 1 1-1H6l1.5 1.5H13.5a1 1 0 0 1 1 1V{b}"/>'
)

TOOLBAR = {
    # three sliders of a settings panel
    "options": """
<path d="M1.5 3.5h13M1.5 8.5h13M1.5 13.5h13"/>
<rect x="3.5" y="1.5" width="3" height="4" rx="1" fill="{A}"/>
<rect x="9.5" y="6.5" width="3" height="4" rx="1" fill="{A}"/>
<rect x="5.5" y="11.5" width="3" height="4" rx="1" fill="{A}"/>
""",
    # one highlighted row of a list, and a plus
    "addsel": """
<rect x="0.5" y="5" width="10.5" height="3" rx="1" fill="{A}" stroke="none" opacity="0.4"/>
<path d="M1.5 3.5h9M1.5 6.5h9M1.5 9.5h6M1.5 12.5h6"/>
""" + plus_badge(),
    # the whole folder, and a plus
    "addall": FOLDER.format(r="7.5", b="7")
    + '<path d="M1.5 6.5H14.5"/>' + plus_badge(),
    "new": '<path d="' + DOC.format(r="8", b="8") + '"/>' + FOLD + plus_badge(),
    "open": FOLDER.format(r="2", b="6.5")
    + """
<path d="M1.5 13.5L4 7.5H15L12.5 13.5Z" fill="{A}" fill-opacity="0.35"/>
""",
    # a floppy disc: the shape everyone still reads as "save"
    "save": """
<path d="M2.5 1.5H11.5L14.5 4.5V13.5a1 1 0 0 1-1 1H2.5a1 1 0 0 1-1-1V2.5a1 1 0 0 1 1-1Z"/>
<path d="M4.5 1.5V5.5H10.5V1.5"/>
<rect x="4.5" y="9.5" width="7" height="5" fill="{A}" fill-opacity="0.35"/>
""",
    # a folder searched through
    "scan": FOLDER.format(r="6.5", b="6")
    + """
<circle cx="10.5" cy="10.5" r="3" stroke="{A}" fill="{A}" fill-opacity="0.2"/>
<path d="M12.8 12.8L15 15" stroke="{A}" stroke-width="1.6"/>
""",
    # three faders
    "mixer": """
<path d="M3.5 1.5v13M8.5 1.5v13M13.5 1.5v13"/>
<rect x="1.5" y="8.5" width="4" height="3" rx="1" fill="{A}"/>
<rect x="6.5" y="3.5" width="4" height="3" rx="1" fill="{A}"/>
<rect x="11.5" y="6.5" width="4" height="3" rx="1" fill="{A}"/>
""",
    # a loudspeaker and its sound
    "multimedia": """
<path d="M1.5 6.5V10.5H4.5L8.5 13.5V3.5L4.5 6.5Z" fill="currentColor" fill-opacity="0.25"/>
<path d="M10.8 6a3.2 3.2 0 0 1 0 5" stroke="{A}"/>
<path d="M12.6 4a6 6 0 0 1 0 9" stroke="{A}"/>
""",
    # open the file in another program
    "progext": """
<path d="M7.5 2.5H3.5a1 1 0 0 0-1 1V12.5a1 1 0 0 0 1 1H12.5a1 1 0 0 0 1-1V8.5"/>
<path d="M9.5 1.5H14.5V6.5M14.5 1.5L7.5 8.5" stroke="{A}" stroke-width="1.4"/>
""",
    "copy": """
<path d="M4.5 4V2.5a1 1 0 0 1 1-1H13.5a1 1 0 0 1 1 1V10.5a1 1 0 0 1-1 1H12"/>
<rect x="1.5" y="4.5" width="10" height="10" rx="1" fill="{A}" fill-opacity="0.25"/>
""",
    "pause": """
<rect x="3" y="2" width="4" height="12" rx="1" fill="currentColor" stroke="none"/>
<rect x="9" y="2" width="4" height="12" rx="1" fill="currentColor" stroke="none"/>
""",
    # a page carried to the right
    "move": '<path d="' + DOC.format(r="6.5", b="6.5") + '"/>' + FOLD
    + """
<path d="M6.5 11H14.5M11.5 8L14.5 11L11.5 14" stroke="{A}" stroke-width="1.6"/>
""",
    # a pencil writing a new name
    "rename": """
<path d="M3 10.5L10.8 2.7a1.4 1.4 0 0 1 2 2L5 12.5L2.5 13Z"/>
<path d="M9.5 4L11.5 6"/>
<path d="M7.5 14.5H14.5" stroke="{A}" stroke-width="1.4"/>
""",
    "delete": """
<path d="M1.5 3.5H14.5"/>
<path d="M5.5 3.5V2a.5 .5 0 0 1 .5-.5H10a.5 .5 0 0 1 .5.5V3.5"/>
<path d="M3 3.5L4 13.6a1 1 0 0 0 1 .9H11a1 1 0 0 0 1-.9L13 3.5"/>
<path d="M6.5 6.5V11.5M9.5 6.5V11.5"/>
""",
    # a list losing a row
    "remove": """
<path d="M1.5 3.5h12M1.5 6.5h12M1.5 9.5h6M1.5 12.5h6"/>
""" + minus_badge(),
    # the display types: tiles
    "view": """
<rect x="1.5" y="1.5" width="5" height="5" rx="1" fill="{A}" fill-opacity="0.35"/>
<rect x="9.5" y="1.5" width="5" height="5" rx="1"/>
<rect x="1.5" y="9.5" width="5" height="5" rx="1"/>
<rect x="9.5" y="9.5" width="5" height="5" rx="1"/>
""",
    "sort": """
<path d="M1.5 3.5h7M1.5 7.5h5M1.5 11.5h3"/>
<path d="M12.5 2V14M10 11.5L12.5 14L15 11.5" stroke="{A}" stroke-width="1.4"/>
""",
    "find": """
<circle cx="6.5" cy="6.5" r="4.5" fill="{A}" fill-opacity="0.2"/>
<path d="M10 10L14.5 14.5" stroke-width="2"/>
""",
    "prefs": '<path d="' + gear_path(8, 8, 7, 5.2, 8, 0.45) + '"/>'
    + '<circle cx="8" cy="8" r="2.2" fill="{A}" fill-opacity="0.35"/>',
    "info": """
<circle cx="8" cy="8" r="6.5"/>
<circle cx="8" cy="4.9" r="1" fill="{A}" stroke="none"/>
<path d="M8 7V12" stroke="{A}" stroke-width="2" stroke-linecap="butt"/>
""",
    "help": """
<circle cx="8" cy="8" r="6.5"/>
<path d="M5.9 6.1a2.1 2.1 0 1 1 3 1.9c-.6.3-.9.7-.9 1.3V10" stroke="{A}" stroke-width="1.6"/>
<circle cx="8" cy="12" r="1" fill="{A}" stroke="none"/>
""",
    "stop": '<rect x="3" y="3" width="10" height="10" rx="1.5" fill="currentColor" stroke="none"/>',
    "quit": '<path d="' + power_arc(8, 8.5, 5.5, 40) + '" stroke-width="1.5"/>'
    + '<path d="M8 1.5V7.5" stroke-width="1.5"/>',
    "center": '<path d="M2.5 2.5h11M4.5 6.5h7M2.5 10.5h11M5.5 14.5h5"/>',
    "italic": '<path d="M6.5 2.5H12.5M3.5 13.5H9.5M9.5 2.5L6.5 13.5" stroke-width="1.5"/>',
    # the lyrics' type size: smaller and larger
    "less": """
<path d="M1.5 13.5L5 5.5L8.5 13.5M2.8 10.5H7.2" stroke-width="1.3"/>
""" + minus_badge(cx=12.5, cy=9, arm=2.5, colour=ACCENT),
    "more": """
<path d="M1 14.5L5.5 2.5L10 14.5M2.7 10.5H8.3" stroke-width="1.5"/>
""" + plus_badge(cx=13, cy=6, arm=2.5),
    "play": '<path d="M4.5 2.5L13.5 8L4.5 13.5Z" fill="currentColor"/>',
    "previous": """
<rect x="2" y="2.5" width="2" height="11" rx="0.5" fill="currentColor" stroke="none"/>
<path d="M13.5 2.5L5.5 8L13.5 13.5Z" fill="currentColor"/>
""",
    "next": """
<rect x="12" y="2.5" width="2" height="11" rx="0.5" fill="currentColor" stroke="none"/>
<path d="M2.5 2.5L10.5 8L2.5 13.5Z" fill="currentColor"/>
""",
    "record": f'<circle cx="8" cy="8" r="5.5" fill="{WARN}" stroke="none"/>',
    # a hand microphone
    "karaoke": """
<circle cx="10.5" cy="5.5" r="4" fill="{A}" fill-opacity="0.35"/>
<path d="M7.6 6.8L9.2 8.4" />
<path d="M7.6 8.4L2 14" stroke-width="2.4"/>
""",
}

# --- the display panel: fixed colours ----------------------------------------

BODY_TOP = "#3a4450"
BODY_BOTTOM = "#1a2028"
EDGE_LIGHT = "#6f8094"
EDGE_DARK = "#07090c"
GROOVE_TOP = "#080b0f"
GROOVE_BOTTOM = "#161c23"
CAP_TOP = "#505e6f"
CAP_BOTTOM = "#2a323c"
CAP_DOWN_TOP = "#12171d"
CAP_DOWN_BOTTOM = "#232b35"
GLYPH = "#dce7f1"
LCD = "#70f0ff"
RED = "#ff5b52"
RED_DOWN = "#ff8a80"


def svg(width, height, body, defs=""):
    head = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n'
    )
    if defs:
        head += "<defs>\n" + defs.strip() + "\n</defs>\n"
    return head + body.strip() + "\n</svg>\n"


def vgrad(gid, y0, y1, stops):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "")
        + "/>"
        for o, c, a in stops
    )
    return (
        f'<linearGradient id="{gid}" x1="0" y1="{y0}" x2="0" y2="{y1}" '
        f'gradientUnits="userSpaceOnUse">{s}</linearGradient>\n'
    )


def body_defs(height):
    return vgrad("body", 0, height, [(0, BODY_TOP, None), (1, BODY_BOTTOM, None)]) + vgrad(
        "sheen", 0, 14, [(0, "#ffffff", 0.10), (1, "#ffffff", 0)]
    )


def display_background():
    """The 293 x 60 display: a top band on two legs, and the transport row
    floating between the legs as a rounded groove."""
    w, h = 293, 60
    defs = body_defs(h) + vgrad(
        "groove", 39, 56, [(0, GROOVE_TOP, None), (1, GROOVE_BOTTOM, None)]
    ) + vgrad("grooveEdge", 39, 56, [(0, EDGE_DARK, None), (0.55, EDGE_DARK, 0.4), (1, EDGE_LIGHT, None)])
    lines = "".join(
        f'<path d="M1 {y + 0.5}H292" stroke="#ffffff" stroke-opacity="0.025"/>'
        for y in range(3, 34, 3)
    )
    body = f"""
<path d="M0 0H{w}V{h}H189V35H45V{h}H0Z" fill="url(#body)"/>
<path d="M0 0H{w}V14H0Z" fill="url(#sheen)"/>
{lines}
<path d="M0.5 {h}V0.5H{w - 0.5}" fill="none" stroke="{EDGE_LIGHT}"/>
<path d="M189.5 {h}V35.5" fill="none" stroke="{EDGE_LIGHT}" stroke-opacity="0.6"/>
<path d="M{w - 0.5} 0V{h - 0.5}H189M44.5 {h - 0.5}V34.5H189M0 {h - 0.5}H44.5" fill="none" stroke="{EDGE_DARK}"/>
<rect x="48" y="39" width="139" height="17" rx="8" ry="8.5" fill="url(#groove)"/>
<rect x="48.5" y="39.5" width="138" height="16" rx="7.5" ry="8" fill="none" stroke="url(#grooveEdge)"/>
"""
    return svg(w, h, body, defs)


def vu_background():
    w, h = 74, 60
    body = f"""
<rect width="{w}" height="{h}" fill="url(#body)"/>
<path d="M0 0H{w}V14H0Z" fill="url(#sheen)"/>
<path d="M0.5 {h}V0.5H{w - 0.5}" fill="none" stroke="{EDGE_LIGHT}"/>
<path d="M{w - 0.5} 0V{h - 0.5}H0" fill="none" stroke="{EDGE_DARK}"/>
"""
    return svg(w, h, body, body_defs(h))


def key(width, height, glyph, pressed, radius=3.0, inset=1.5, cap_height=None):
    """A key cap of the panel with its glyph; pressed: sunk, lit glyph, one
    pixel lower. cap_height: a cap shorter than the picture, at its top."""
    top, bottom = (CAP_DOWN_TOP, CAP_DOWN_BOTTOM) if pressed else (CAP_TOP, CAP_BOTTOM)
    cw, ch = width - 2 * inset, (cap_height if cap_height else height - 2 * inset)
    defs = vgrad("cap", inset, inset + ch, [(0, top, None), (1, bottom, None)])
    shine = (
        ""
        if pressed
        else f'<rect x="{inset + 1}" y="{inset + 1}" width="{cw - 2}" height="{ch - 2}" '
        f'rx="{radius - 1}" fill="none" stroke="#ffffff" stroke-opacity="0.14"/>'
    )
    colour = LCD if pressed else GLYPH
    glyph_svg = glyph.replace("{G}", colour).replace("{R}", RED_DOWN if pressed else RED)
    if pressed:
        glyph_svg = f'<g transform="translate(0 1)">{glyph_svg}</g>'
    body = f"""
<rect x="{inset}" y="{inset}" width="{cw}" height="{ch}" rx="{radius}" fill="url(#cap)" stroke="{EDGE_DARK}"/>
{shine}
{glyph_svg}
"""
    return svg(width, height, body, defs)


# Transport keys: 22 x 17 pictures whose caps end a row short of the picture,
# inside the groove's rounded outline that the panel's shape follows; glyphs
# drawn on whole pixels (the group is moved half a pixel up).
TRANSPORT = {
    "play": '<path d="M8.5 4.5L14.5 8L8.5 11.5Z" fill="{G}"/>',
    "pause": '<rect x="8" y="4.5" width="2" height="7" fill="{G}"/>'
    '<rect x="12" y="4.5" width="2" height="7" fill="{G}"/>',
    "stop": '<rect x="8" y="5" width="6" height="6" rx="0.6" fill="{G}"/>',
    "previous": '<rect x="7" y="4.5" width="2" height="7" fill="{G}"/>'
    '<path d="M15 4.5L9.5 8L15 11.5Z" fill="{G}"/>',
    "next": '<rect x="13" y="4.5" width="2" height="7" fill="{G}"/>'
    '<path d="M7 4.5L12.5 8L7 11.5Z" fill="{G}"/>',
    "record": '<circle cx="11" cy="8" r="3.3" fill="{R}"/>',
}
TRANSPORT = {k: '<g transform="translate(0 -0.5)">' + v + "</g>" for k, v in TRANSPORT.items()}

# Volume keys: 16 x 16.
SPEAKER = '<path d="M3 6H5L8 3.5V12.5L5 10H3Z" fill="{G}"/>'
VOLUME = {
    "down": SPEAKER + '<rect x="9" y="7" width="5" height="1.5" fill="{G}"/>',
    "up": SPEAKER + '<rect x="9" y="7" width="5" height="1.5" fill="{G}"/>'
    '<rect x="10.75" y="5.25" width="1.5" height="5" fill="{G}"/>',
}

# Window keys of the VU box: 16 x 12.
WINDOW_KEYS = {
    "minimise": '<rect x="5" y="7" width="6" height="2" fill="{G}"/>',
    "miniview": '<rect x="4.5" y="3.5" width="7" height="5" rx="0.5" fill="none" stroke="{G}"/>'
    '<rect x="5" y="6" width="6" height="2" fill="{G}"/>',
    "close": '<path d="M5.5 3.5L10.5 8.5M10.5 3.5L5.5 8.5" stroke="{G}" stroke-width="1.4" '
    'stroke-linecap="round"/>',
}

# Menu keys: 18 x 18, glyphs centred on (9, 9).
MENU_KEYS = {
    # the File menu: a playlist page
    "file": '<path d="M5.5 3.5H10L12.5 6V14.5H5.5Z" fill="none" stroke="{G}" stroke-linejoin="round"/>'
    '<path d="M7.5 8.5H10.5M7.5 10.5H10.5M7.5 12.5H9.5" stroke="{G}"/>',
    # the Options menu: a gear
    "options": '<path d="' + gear_path(9, 9, 4.8, 3.5, 6, 0.5) + '" fill="{G}"/>'
    '<circle cx="9" cy="9" r="1.5" fill="' + CAP_BOTTOM + '"/>',
}


def drag_cursor():
    """An arrow carrying a playlist card; white with a dark outline so it reads
    on any ground."""
    body = f"""
<path d="M2.5 2.5V20.5L7 16.3L10 23L12.7 21.8L9.8 15.2H15.8Z" fill="#ffffff" stroke="#101418" stroke-linejoin="round"/>
<rect x="14.5" y="17.5" width="15" height="12" rx="2.5" fill="{ACCENT}" stroke="#0c2440"/>
<path d="M18 21.5H26M18 24H26M18 26.5H22.5" stroke="#ffffff" stroke-linecap="round"/>
"""
    return svg(32, 32, body)


def wallpaper():
    """A quiet perforated tile; the program tints it from the palette."""
    dots = []
    for i in range(6):
        for j in range(6):
            dots.append(f'<circle cx="{2 + 8 * i}" cy="{2 + 8 * j}" r="1.1"/>')
            dots.append(f'<circle cx="{6 + 8 * i}" cy="{6 + 8 * j}" r="0.7"/>')
    body = '<rect width="48" height="48" fill="#e8e8e8"/>\n<g fill="#d4d4d4">' + "".join(dots) + "</g>"
    return svg(48, 48, body)


def app_icon(small):
    """The program's icon: a graphite tile with the display's transport pill
    and a play sign; the large one adds the spectrum of the display."""
    if small:
        body = f"""
<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="url(#tile)" stroke="{EDGE_DARK}"/>
<path d="M5.5 4L12 8L5.5 12Z" fill="{LCD}"/>
"""
        defs = vgrad("tile", 0, 16, [(0, "#48586a", None), (1, "#161c23", None)])
        return svg(16, 16, body, defs)
    bars = ""
    # Few, wide bars: they must still read as a spectrum at 32 pixels.
    heights = [20, 34, 44, 30, 38, 16]
    for i, bh in enumerate(heights):
        x = 22 + i * 15
        bars += f'<rect x="{x}" y="{66 - bh}" width="10" height="{bh}" rx="2" fill="url(#ink)"/>'
    body = f"""
<rect x="4" y="4" width="120" height="120" rx="26" fill="url(#tile)" stroke="{EDGE_DARK}" stroke-width="2"/>
<rect x="6" y="6" width="116" height="40" rx="24" fill="url(#sheen)"/>
<rect x="16" y="16" width="96" height="58" rx="10" fill="#081018" stroke="#2b3846" stroke-width="1.5"/>
{bars}
<rect x="18" y="84" width="92" height="28" rx="14" fill="{GROOVE_TOP}" stroke="{EDGE_LIGHT}" stroke-opacity="0.6" stroke-width="1.5"/>
<path d="M56 89L76 98L56 107Z" fill="{LCD}"/>
"""
    defs = (
        vgrad("tile", 4, 124, [(0, "#4a5a6c", None), (1, "#151b22", None)])
        + vgrad("sheen", 6, 46, [(0, "#ffffff", 0.18), (1, "#ffffff", 0)])
        + vgrad("ink", 22, 66, [(0, "#b8fbff", None), (1, "#2aa7c4", None)])
    )
    return svg(128, 128, body, defs)


def pictures():
    """Numbered skin pictures: resource number -> SVG text."""
    out = {101: drag_cursor(), 102: wallpaper(), 103: display_background(), 104: vu_background()}
    for number, name in ((105, "file"), (107, "options")):
        out[number] = key(18, 18, MENU_KEYS[name], False, radius=4)
        out[number + 1] = key(18, 18, MENU_KEYS[name], True, radius=4)
    for released, name in ((109, "next"), (111, "pause"), (113, "play"), (115, "previous"),
                           (117, "record"), (119, "stop")):
        out[released] = key(22, 17, TRANSPORT[name], False, cap_height=13)
        out[released + 1] = key(22, 17, TRANSPORT[name], True, cap_height=13)
    for released, name in ((121, "down"), (123, "up")):
        out[released] = key(16, 16, VOLUME[name], False)
        out[released + 1] = key(16, 16, VOLUME[name], True)
    for released, name in ((125, "minimise"), (127, "miniview"), (129, "close")):
        out[released] = key(16, 12, WINDOW_KEYS[name], False, radius=2.5)
        out[released + 1] = key(16, 12, WINDOW_KEYS[name], True, radius=2.5)
    return out


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    for name, body in TOOLBAR.items():
        write(os.path.join(out, "toolbar", name + ".svg"), icon(body.replace("{A}", ACCENT)))
    for number, text in pictures().items():
        write(os.path.join(out, f"{number}.svg"), text)
    write(os.path.join(out, "app-small.svg"), app_icon(True))
    write(os.path.join(out, "..", "icons", "sonolux.svg"), app_icon(False))


if __name__ == "__main__":
    main()
