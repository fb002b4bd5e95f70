#pragma once
// One patch of mowable grass: a cloud of points over the extent of its object's mesh,
// drawn as blades through two mesh holders (uncut and cut). The cutting volume calls
// Cutter every physics step; points within the brush move to the cut set, loot pieces and
// a clippings effect are spawned, and the class-wide OnStartGrassCut event is raised.
// The cut state is kept in a save file of its own (LoadGame / SaveGame).
//
// The point lists of the design (positions, colors, indicies, normals, length and their
// cut twins) live in a GrassPointSet that finds the points near the brush without a
// scan; Lists() gives them in their exact order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grass/GrassPointSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameEvent.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/PointCloud.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectPlan.h"
#include "platform/scene/Template.h"
#include "save/SColor.h"
#include "save/SaveFileStamp.h"
#include "save/SVector2.h"
#include "save/SVector3.h"

class GrassDrawer : public platform::Behaviour {
 public:
  static platform::GameEvent OnStartGrassCut;
  static platform::GameEvent OnEndGrassCut;

  platform::AssetRef<platform::Texture> heightmap;
  platform::Color color_bg;
  float offset = 0.1f;
  int densityX = 10;
  int densityZ = 10;
  int levelGrass = 1;
  platform::Ref<platform::MeshHolder> filter;
  int number = 0;
  int number2 = 0;
  platform::Matrix4 localToWorld = platform::Matrix4::Zero();
  platform::Ref<platform::MeshHolder> filter2;
  platform::AssetRef<platform::Template> grassParticle;
  platform::Ref<platform::SceneObject> ground;
  platform::AssetRef<platform::Template> loot;
  int needCoundCreateLoot = 5;
  int currentCountNeetLoot = 0;

  // Cuts every uncut point within brushSize (3D, inclusive) of the world position.
  void Cutter(platform::Vector3 terrainHit, float brushSize);
  int GetAllPoint() const { return points_.GetAllPoint(); }
  // World position of a uniformly random uncut point; none when every point is cut.
  std::optional<platform::Vector3> GetRandomPos() const;
  bool LoadGame();
  // Writes the cut state unless nothing is cut, or the file already holds exactly this
  // state (the field read or wrote it there, has not been cut since, and the file is
  // still the one it read or wrote).
  void SaveGame();

  // Run when a scene or template file is compiled: densities that, over the extent of the
  // object's primitive mesh, make more points than a field may hold stop the load.
  static std::optional<platform::ComponentRegistry::PlanProblem> CheckPlan(const platform::NodePlan& node,
                                                                           size_t component);

  // The ten point lists and both counters, in list order.
  GrassPointSet::Lists Lists() const { return points_.Materialize(); }
  const GrassPointSet& Points() const { return points_; }
  // The field's save file in the data directory: its parent's name, its own name and the
  // "FinishAll" counter as it was when the field was created, run together, then ".dat" (Grass2 under Zone1 on the first pass:
  // "Zone1Grass20.dat"). Each pass through the scenes so starts from fresh files. Path
  // separators in the names become "_".
  std::string SavePath() const;
  // The file name the rule gives for a play-through counter (no directory).
  std::string SaveFileName(int64_t playThrough) const;

  static std::vector<SerializableTypes::SVector3> GetSVector3(const std::vector<platform::Vector3>& list);
  static std::vector<SerializableTypes::SVector2> GetSVector2(const std::vector<platform::Vector2>& list);
  static std::vector<SerializableTypes::SColor> GetSColor(const std::vector<platform::Color>& list);
  static std::vector<platform::Vector3> GetVector3(const std::vector<SerializableTypes::SVector3>& list);
  static std::vector<platform::Vector2> GetVector2(const std::vector<SerializableTypes::SVector2>& list);
  static std::vector<platform::Color> GetColor(const std::vector<SerializableTypes::SColor>& list);

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  void GenerateGrid();
  // The grid this field generates: its densities over its editor mesh's size.
  GrassPointSet::GridSpec Layout() const;
  void ColorGround();
  // Fills the shared point cloud from the set and shows it through the holders.
  void BuildCloud();
  void ShowUncut();
  void ShowCut();
  std::string ParentName() const;
  // Removes this field's files of play-throughs before the current one: the names that
  // the file-name rule gives for a smaller counter, nothing else.
  void RemoveEarlierPlayThroughs() const;

  // Whether the file at `path` holds the field's current state.
  bool FileHoldsState(const std::string& path) const;
  void RememberFile(const std::string& path, std::optional<SaveFileStamp> stamp);

  // What the field knows its file to hold: the file as it stood when the field last read
  // or wrote it, and the cut count then. Cuts only ever add to the cut set, so the same
  // count means the same state.
  struct FileState {
    std::string path;
    SaveFileStamp stamp;
    int cutCount = 0;
  };
  std::optional<FileState> fileState_;

  GrassPointSet points_;
  std::shared_ptr<platform::PointCloud> cloud_;
  bool cutShown_ = false;
  float sizeX_ = 0, sizeZ_ = 0;  // the editor mesh's x and z sizes, taken at creation
  int finishAll_ = 0;            // the play-through the field was created in
};
