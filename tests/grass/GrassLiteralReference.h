/*
 * Holds one grass field as parallel vectors, one group for uncut points and one for cut points, in
 * public members that a test sets directly. GenerateGrid fills the uncut group; Cutter moves
 * points within the brush to the cut group and records loot, effects, events and mesh rebuilds as
 * it goes. Slot n of each list in a group describes the same point, so an insert or erase has to
 * touch all of them. Both Cutter and GetRandomPos go through localToWorld, so it must be set
 * before either is called.
 */
#pragma once
// The grass field's list algorithm written out step by step with plain vectors: grid
// generation, the cut with its index rewrite, loot counting, one effect and one event per
// call, and the random uncut position. Slow on purpose; the yardstick for GrassPointSet.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

struct GrassLiteralReference {
  struct Loot {
    platform::Vector3 position;
    platform::Color color;
    int coast;
  };
  struct Effect {
    platform::Vector3 position;
    platform::Color color;
  };

  std::function<platform::Color(int px, int pz)> heightmap;  // empty: no heightmap
  int heightmapWidth = 0, heightmapHeight = 0;
  platform::Color color_bg;
  int densityX = 10;
  int densityZ = 10;
  int levelGrass = 1;
  std::vector<platform::Vector3> positions;
  std::vector<platform::Color> colors;
  std::vector<int32_t> indicies;
  std::vector<platform::Vector3> normals;
  std::vector<platform::Vector2> length;
  int number = 0;
  int number2 = 0;
  platform::Matrix4 localToWorld;
  std::vector<platform::Vector3> positions2;
  std::vector<platform::Color> colors2;
  std::vector<int32_t> indicies2;
  std::vector<platform::Vector3> normals2;
  std::vector<platform::Vector2> length2;
  int needCoundCreateLoot = 5;
  int currentCountNeetLoot = 0;

  // What the calls out of the field would have done.
  std::vector<Loot> lootSpawned;
  std::vector<Effect> effectsSpawned;
  int eventsRaised = 0;
  int meshRebuilds = 0;

  // Appends with z running fastest, then k, x and i, so neighbours in the list are a whole unit
  // apart in z, not one density step.
  void GenerateGrid(float sx, float sz) {
    for (int i = 0; i < densityX; i++) {
      // The int is compared with the float size, so a fractional patch gets one more step: 10.5
      // gives x from 0 to 10. Zero, negative and NaN sizes give none.
      for (int x = 0; x < sx; x++) {
        for (int k = 0; k < densityZ; k++) {
          for (int z = 0; z < sz; z++) {
            positions.push_back({(x - sx / 2) + i / (float)densityX, 0, (z - sz / 2) + k / (float)densityZ});
            indicies.push_back(number);
            length.push_back({1, 1});
            if (heightmap) {
              int px = (int)std::floor((x + i / (float)densityX) / sx * heightmapWidth);
              int pz = (int)std::floor((z + k / (float)densityZ) / sz * heightmapHeight);
              colors.push_back(heightmap(px, pz).Linear());
            } else {
              colors.push_back(color_bg);
            }
            normals.push_back({0, 1, 0});
            number++;
          }
        }
      }
    }
  }

  void Cutter(platform::Vector3 terrainHit, float brushSize) {
    bool cut = false;
    platform::Vector3 position;
    platform::Color color;
    for (int n = 0; n < (int)positions.size(); n++) {
      platform::Vector3 w = localToWorld.MultiplyPoint3x4(positions[n]);
      if (platform::Vector3::Distance(terrainHit, w) <= brushSize) {
        color = colors[n];
        positions2.push_back(positions[n]);
        // The erase shifts the next point into slot n and n++ then passes over it, so that point
        // waits for another call. Of three neighbours in reach, the first and third go and the
        // middle one stays.
        positions.erase(positions.begin() + n);
        colors2.push_back(colors[n]);
        colors.erase(colors.begin() + n);
        normals2.push_back(normals[n]);
        normals.erase(normals.begin() + n);
        length2.push_back(length[n]);
        length.erase(length.begin() + n);
        indicies2.push_back(number2);
        indicies.erase(indicies.begin() + n);
        number--;
        number2++;
        for (int j = 0; j < (int)indicies.size(); j++) indicies[j] = j;
        currentCountNeetLoot++;
        // Tested after the increment, so a need of 1, 0 or less releases loot at each cut.
        if (currentCountNeetLoot >= needCoundCreateLoot) {
          currentCountNeetLoot = 0;
          lootSpawned.push_back({w, color, levelGrass});
        }
        cut = true;
        position = w;
      }
    }
    if (!cut) return;
    meshRebuilds += 2;
    eventsRaised++;
    effectsSpawned.push_back({position, color});
  }

  int GetAllPoint() const { return number + number2; }

  // r stands for the random integer drawn from [0, positions.size()).
  platform::Vector3 GetRandomPos(int r) const { return localToWorld.MultiplyPoint3x4(positions[r]); }
};
