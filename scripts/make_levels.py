#!/usr/bin/env python3
"""Writes the later, larger levels (assets/scenes/level3.json, level4.json) from the
recipes below, so their repeated parts (grass fields with their cut view, ground and
rim; the pen round the exit; the trees) stay consistent. Edit a recipe here, run the
script and commit both the script and the scenes. The scenes are ordinary scene files:
nothing reads this script at run time.
"""
import json
import math
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes")


def plane(name, pos, size, color, layer=None, texture="noise"):
    o = {"name": name, "position": pos,
         "components": [{"type": "MeshHolder", "fields": {"primitive": "plane", "size": [size[0], 0, size[1]]}},
                        {"type": "MeshDrawer", "fields": {"color": color, "mainTexture": texture}}]}
    if layer:
        o["layer"] = layer
    return o


def field(zone, name, pos, size, level, density, per_loot, color=None, heightmap=None, rim=(0.42, 0.26, 0.12, 1)):
    """One grass patch of size (x, z) metres and `density` points per metre both ways.

    A field's save file is named after its zone and its own name, so each level names its
    zones apart from the other levels': a file of another level never meets this field."""
    sx, sz = size
    drawer = {"densityX": density, "densityZ": density, "levelGrass": level, "needCoundCreateLoot": per_loot,
              "filter2": {"path": f"{zone}/{name}/Cut", "component": "MeshHolder"},
              "ground": {"path": f"{zone}/{name}/Ground"}, "loot": "loot", "grassParticle": "grass_clippings"}
    if heightmap:
        drawer = {"heightmap": heightmap, **drawer}
    else:
        drawer = {"color_bg": list(color), **drawer}
    return {
        "name": name, "layer": "Grass", "position": pos,
        "components": [
            {"type": "MeshHolder", "fields": {"primitive": "plane", "size": [sx, 0, sz]}},
            {"type": "MeshDrawer", "fields": {"shader": "Grass"}},
            {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.25, 0], "size": [sx, 0.5, sz]}},
            {"type": "GrassDrawer", "fields": drawer}],
        "children": [
            {"name": "Cut", "layer": "Grass", "components": [
                {"type": "MeshHolder"}, {"type": "MeshDrawer", "fields": {"shader": "GrassCut"}}]},
            {"name": "Ground", "layer": "Ground", "position": [0, -0.01, 0], "components": [
                {"type": "MeshHolder", "fields": {"primitive": "plane", "size": [sx, 0, sz]}},
                {"type": "MeshDrawer"},
                {"type": "BoxCollider", "fields": {"center": [0, -0.25, 0], "size": [sx, 0.5, sz]}}]},
            {"name": "Rim", "position": [0, -0.015, 0], "components": [
                {"type": "MeshHolder", "fields": {"primitive": "plane", "size": [sx + 0.8, 0, sz + 0.8]}},
                {"type": "MeshDrawer", "fields": {"color": list(rim), "mainTexture": "noise"}}]}]}


def points(f):
    drawer = f["components"][3]["fields"]
    size = f["components"][0]["fields"]["size"]
    return drawer["densityX"] * math.ceil(size[0]) * drawer["densityZ"] * math.ceil(size[2])


def box(name, pos, size, color):
    return {"name": name, "position": pos, "components": [
        {"type": "MeshHolder", "fields": {"primitive": "box", "size": size}},
        {"type": "MeshDrawer", "fields": {"color": color}},
        {"type": "BoxCollider", "fields": {"size": size}}]}


def pen(gate_z, depth, half_width, color):
    """A fence round the exit whose one way in is a 4 m gate at gate_z, facing -z."""
    h = 0.7
    side = half_width - 2.35  # fence from the gate posts out to the corner
    back = gate_z + depth
    mid = gate_z + depth / 2
    return {"name": "Pen", "comment": "The fence round the exit: its one way in is the gate.", "children": [
        box("FenceL", [-(2.4 + side / 2), h, gate_z], [side, 1.4, 0.3], color),
        box("FenceR", [2.4 + side / 2, h, gate_z], [side, 1.4, 0.3], color),
        box("SideL", [-half_width, h, mid], [0.3, 1.4, depth + 0.3], color),
        box("SideR", [half_width, h, mid], [0.3, 1.4, depth + 0.3], color),
        box("Back", [0, h, back], [2 * half_width + 0.3, 1.4, 0.3], color)]}


def tree(name, pos, scale, crown, trunk=(0.5, 0.3, 0.14, 1)):
    return {"name": name, "position": pos, "scale": [scale] * 3, "children": [
        {"name": "Trunk", "position": [0, 0.9, 0], "components": [
            {"type": "MeshHolder", "fields": {"primitive": "cylinder", "size": [0.45, 1.8, 0.45]}},
            {"type": "MeshDrawer", "fields": {"color": list(trunk)}},
            {"type": "BoxCollider", "fields": {"size": [0.5, 1.8, 0.5]}}]},
        {"name": "Crown", "position": [0, 2.6, 0], "components": [
            {"type": "MeshHolder", "fields": {"primitive": "sphere", "size": [2.4, 2.2, 2.4]}},
            {"type": "MeshDrawer", "fields": {"color": list(crown)}}]},
        {"name": "Top", "position": [0.2, 3.6, -0.1], "components": [
            {"type": "MeshHolder", "fields": {"primitive": "sphere", "size": [1.5, 1.4, 1.5]}},
            {"type": "MeshDrawer", "fields": {"color": list(crown)}}]}]}


def trees(spots, crowns):
    return {"name": "Trees", "children": [
        tree(f"Tree{i + 1}", [x, 0, z], s, crowns[i % len(crowns)]) for i, (x, z, s) in enumerate(spots)]}


def common_head(sun, atmosphere, ground_color, ground_z):
    return [
        {"name": "Sun", "position": [0, 20, 0], "rotation": sun["rotation"],
         "components": [{"type": "SunLight", "fields": {"intensity": sun["intensity"], "color": sun["color"]}}]},
        {"name": "Atmosphere", "components": [{"type": "Atmosphere", "fields": atmosphere}]},
        {"name": "Physics", "comment": "Resting loot (layer 9) never meets the grass fields' triggers (layer 6).",
         "components": [{"type": "LayerCollision", "fields": {"layerA": 6, "layerB": 9, "collide": False}}]},
        {"name": "Ground", "layer": "Ground", "position": [0, -0.02, ground_z], "components": [
            {"type": "MeshHolder", "fields": {"primitive": "plane", "size": [200, 0, 200]}},
            {"type": "MeshDrawer", "fields": {"color": ground_color, "mainTexture": "noise"}},
            {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [200, 1, 200]}}]},
    ]


def vehicle_and_camera():
    return [
        {"template": "vehicle", "name": "Vehicle", "tag": "Player", "position": [0, 0, -4]},
        {"name": "Main Camera", "position": [0, 6.2, -12.4], "rotation": [25, 0, 0],
         "comment": "Follows the vehicle from behind and above; the display points ride with it. Held upright, "
                    "it sees from a little higher with a narrower angle: little sky, the vehicle "
                    "low on the screen and the field ahead above it.",
         "components": [
             {"type": "Camera", "fields": {"isMain": True, "fieldOfView": 60, "keepWidthInPortrait": True,
                                           "portraitFieldOfView": 66}},
             {"type": "SimpleCamFollow", "fields": {
                 "target": {"path": "Vehicle"}, "smoothTime": 0.25, "offset": [0, 6.2, -8.4],
                 "portraitOffset": [0, 1.3, 0], "pullFieldOfView": 10,
                 "screenCameraPos": {"path": "Main Camera/ScreenCameraPos"},
                 "screenCollection": {"path": "Main Camera/ScreenCollection"}}}],
         "children": [{"name": "ScreenCameraPos", "position": [0, 0, 4]},
                      {"name": "ScreenCollection", "position": [0, 0, 5]}]},
    ]


def common_tail():
    return [
        {"template": "collection_room", "name": "CollectionRoom", "position": [0, -400, 0],
         "comment": "Out of the main camera's sight; the HUD's collection button opens it."},
        {"template": "fps_text", "name": "FpsCanvas"},
    ]


def hud():
    return {"template": "hud", "name": "HUD",
            "comment": "The heads-up display, the upgrade menu and the interface manager; its stick is "
                       "HUD/Menu/Joystick, hidden with the menu while the collection room is shown."}


def place(template, name, pos, rotation=None, comment=None):
    o = {"template": template, "name": name, "position": pos}
    if rotation:
        o["rotation"] = rotation
    if comment:
        o["comment"] = comment
    return o


def write(name, comment, objects):
    total, count = 0, 0
    for o in objects:
        for c in o.get("children", []):
            if c.get("layer") == "Grass":
                total += points(c)
                count += 1
    path = os.path.join(SCENES, name)
    with open(path, "w") as f:
        f.write('{\n "comment": ' + json.dumps(comment) + ',\n "objects": [\n')
        f.write(",\n".join("  " + json.dumps(o) for o in objects))
        f.write("\n ]\n}\n")
    print(f"{name}: {count} fields, {total:,} points")


STONE = [0.62, 0.6, 0.56, 1]


def level3():
    gravel = [0.78, 0.74, 0.66, 1]
    d = 12  # points per metre
    per_loot = 150  # about one piece a square metre, as in the first two levels
    zone1 = {"name": "Farm1", "children": [
        field("Farm1", "Meadow", [-11, 0, 8], (16, 12), 3, d, per_loot, heightmap="meadow"),
        field("Farm1", "Grass2", [11, 0, 8], (16, 12), 4, d, per_loot, color=(0.05, 0.42, 0.62, 1))]}
    zone2 = {"name": "Farm2", "children": [
        field("Farm2", "Grass1", [-11, 0, 37], (16, 14), 5, d, per_loot, color=(0.62, 0.08, 0.42, 1)),
        field("Farm2", "Grass2", [11, 0, 37], (16, 14), 6, d, per_loot, color=(0.9, 0.62, 0.02, 1))]}
    comment = ("The third level, on a clear spring morning: a sandstone yard with the start and the upgrade station; "
               "a gravel avenue runs north between a flowering meadow (its colours from a map) and a blue "
               "level-4 field, crosses a busy road, and goes on between a magenta level-5 and a gold level-6 "
               "field to a fenced pen whose only way in is a locked gate. One container stands west of the "
               "meadow, the other east of the gold field across the road, so selling means crossing the traffic. "
               "A wall stands across the avenue before the road and one before the gate; a carrot by the "
               "start, an onion and a radish by the road.")
    objects = common_head(
        {"rotation": [42, 60, 0], "intensity": 1.2, "color": [1.0, 0.96, 0.9, 1]},
        {"skyColor": [0.26, 0.56, 0.96, 1], "horizonColor": [0.96, 0.9, 0.94, 1], "groundColor": [0.38, 0.5, 0.3, 1],
         "ambientIntensity": 0.66, "fogStart": 50, "fogEnd": 140},
        [0.26, 0.58, 0.2, 1], 20)
    objects += [
        plane("Yard", [0, -0.018, -5.5], (34, 9), [0.92, 0.82, 0.64, 1]),
        plane("Avenue", [0, -0.018, 22], (6, 46), gravel),
        zone1, zone2,
        place("road_spawner", "Road", [0, 0, 22], [0, 90, 0],
              "Across the level between the two zones: cars brake and honk for the vehicle crossing."),
        *vehicle_and_camera(),
        place("container", "Container1", [-24.5, 0, 8], comment="West of the meadow, this side of the road."),
        place("container", "Container2", [24.5, 0, 37], comment="East of the gold field, across the road."),
        place("station", "Station", [-11, 0, -5.5], [0, 90, 0]),
        place("wall", "Wall1", [0, 0, 16], comment="Across the avenue before the road."),
        place("wall", "Wall2", [0, 0, 46], comment="Across the avenue before the gate."),
        place("carrot", "Carrot", [5, 0, -2]),
        place("onion", "Onion", [-22, 0, 16.5]),
        place("radish", "Radish", [0, 0, 28.5]),
        pen(49, 9, 5.5, [0.92, 0.92, 0.9, 1]),
        place("gate", "Gate", [0, 0, 49], comment="The pen's way in, at the end of the avenue."),
        place("exit", "Exit", [0, 0, 54.5]),
        trees([(-26, -6, 1.1), (26, -5, 1.2), (-29, 30, 1.0), (29, 46, 1.3), (-16, 52, 1.15), (16, 53, 1.0),
               (-20, -12, 1.2), (18, -12, 1.0), (-30, 12, 1.1), (30, 12, 1.05)],
              [(0.98, 0.72, 0.82, 1), (0.96, 0.96, 0.94, 1), (0.55, 0.8, 0.35, 1)]),
        *common_tail(),
        place("collectible_gnome", "Gnome", [-15, 0.35, 5]),
        place("collectible_trophy", "Trophy", [13, 0.35, 41]),
        hud(),
    ]
    write("level3.json", comment, objects)


def level4():
    d = 21  # points per metre
    per_loot = 450  # about one piece a square metre
    zone1 = {"name": "Dusk1", "children": [
        field("Dusk1", "Grass1", [-10, 0, 3.5], (20, 7), 4, d, per_loot, color=(0.04, 0.62, 0.32, 1)),
        field("Dusk1", "Grass2", [10, 0, 3.5], (20, 7), 7, d, per_loot, color=(0.66, 0.05, 0.08, 1))]}
    zone2 = {"name": "Dusk2", "children": [
        field("Dusk2", "Prairie", [0, 0, 21], (40, 22), 5, d, per_loot, heightmap="prairie",
              rim=(0.5, 0.36, 0.2, 1))]}
    comment = ("The last and largest level, in a warm early-evening sun (its light golden, not brown): a sand yard with the start, an upgrade station and a "
               "container; a strip of two fields right across the way ahead (emerald level 4, deep red level 7), "
               "then one great prairie of about 390,000 points whose colours run from lush green to ripe gold "
               "(from a map). Every trip from the prairie back to the yard's station or container crosses the "
               "strip. Lanes run up both sides of the prairie, the west one with a wall, a second container beside "
               "it and a second station at its far end; behind the prairie a fenced pen holds the exit, its only way in "
               "a locked gate. A wall stands in front of the gate; a radish by the start, an onion and a carrot "
               "on the lanes.")
    sand = [0.96, 0.82, 0.52, 1]
    objects = common_head(
        {"rotation": [38, -70, 0], "intensity": 1.25, "color": [1.0, 0.88, 0.7, 1]},
        {"skyColor": [0.4, 0.55, 0.9, 1], "horizonColor": [1.0, 0.76, 0.54, 1], "groundColor": [0.5, 0.46, 0.32, 1],
         "ambientIntensity": 0.7, "fogStart": 55, "fogEnd": 150},
        [0.42, 0.58, 0.2, 1], 20)
    objects += [
        plane("Yard", [0, -0.018, -5.5], (44, 9), sand),
        plane("Cross", [0, -0.018, 8.5], (44, 3), sand),
        plane("LaneW", [-24, -0.018, 17.5], (5, 37), sand),
        plane("LaneE", [24, -0.018, 17.5], (5, 37), sand),
        plane("Back", [0, -0.018, 35.5], (52, 5), sand),
        zone1, zone2,
        *vehicle_and_camera(),
        place("container", "Container1", [-29.5, 0, 21],
              comment="Beside the west lane, half way up; its trigger reaches the lane, which stays open "
                      "to the station at its end."),
        place("container", "Container2", [17, 0, -5.5],
              comment="At the east end of the yard: selling from the prairie's east half crosses the red field."),
        place("station", "Station", [-12, 0, -5.5], [0, 90, 0]),
        place("station", "Station2", [-24, 0, 35.5], [0, 90, 0],
              comment="At the far end of the west lane, for the upgrades bought late in the level."),
        place("wall", "Wall1", [0, 0, 35.5], comment="In front of the gate."),
        place("wall", "Wall2", [-24, 0, 12], comment="Across the west lane, before its container."),
        place("radish", "Radish", [-4, 0, -2.5]),
        place("onion", "Onion", [-24, 0, 28]),
        place("carrot", "Carrot", [24, 0, 12]),
        pen(38.5, 8, 6, [0.4, 0.26, 0.18, 1]),
        place("gate", "Gate", [0, 0, 38.5], comment="The pen's way in, behind the prairie."),
        place("exit", "Exit", [0, 0, 43.5]),
        trees([(-30, -6, 1.2), (30, -6, 1.1), (-32, 16, 1.3), (32, 18, 1.0), (-31, 32, 1.1), (31, 34, 1.25),
               (-15, 48, 1.2), (15, 48, 1.0), (-22, -13, 1.0), (20, -13, 1.15)],
              [(0.85, 0.3, 0.12, 1), (0.62, 0.2, 0.3, 1), (0.92, 0.58, 0.12, 1)]),
        *common_tail(),
        place("collectible_snail", "Snail", [-9, 0.35, 26]),
        place("collectible_birdhouse", "Birdhouse", [14, 0.35, 3]),
        hud(),
    ]
    write("level4.json", comment, objects)


if __name__ == "__main__":
    level3()
    level4()
