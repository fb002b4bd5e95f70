#pragma once
// Each save record's members, listed once: stream name, and where the value lives in the
// record (its kind follows from the member's type). The stream codec and the JSON form
// both walk these tables, so a member is added or renamed in one place. Check() is the
// record's own consistency rule: the codec and the JSON tool take any record the format
// can hold, the game's loading (SaveFile) refuses one that breaks it.
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Result.h"
#include "save/SaveDataCollection.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataUI.h"
#include "save/ZonesData.h"

template <class R>
using SaveMember = std::variant<int32_t R::*, bool R::*, std::vector<int32_t> R::*,
                                std::vector<SerializableTypes::SVector3> R::*,
                                std::vector<SerializableTypes::SVector2> R::*,
                                std::vector<SerializableTypes::SColor> R::*>;

// One lambda per member kind, for std::visit over a SaveMember.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

template <class R>
struct SaveField {
  std::string_view name;
  SaveMember<R> member;
};

template <class R>
struct SaveRecordSchema;

template <>
struct SaveRecordSchema<SaveDataPlayer> {
  using R = SaveDataPlayer;
  static constexpr std::string_view kClassName = "SaveDataPlayer";
  static constexpr std::string_view kKind = "player";
  static constexpr SaveField<R> kFields[] = {
      {"levelCharacter", &R::levelCharacter},
      {"findKey", &R::findKey},
  };
  static platform::Result<void> Check(const R&) { return {}; }
};

template <>
struct SaveRecordSchema<SaveDataUI> {
  using R = SaveDataUI;
  static constexpr std::string_view kClassName = "SaveDataUI";
  static constexpr std::string_view kKind = "ui";
  static constexpr SaveField<R> kFields[] = {
      {"totalMoney", &R::totalMoney},
      {"currentLvlTrimmer", &R::currentLvlTrimmer},
      {"currentLvlEngine", &R::currentLvlEngine},
      {"currentLvlCountBlades", &R::currentLvlCountBlades},
      {"currentLvlStrBlades", &R::currentLvlStrBlades},
      {"currentLvlSpeedMove", &R::currentLvlSpeedMove},
      {"currentLvlSizeMower", &R::currentLvlSizeMower},
  };
  static platform::Result<void> Check(const R&) { return {}; }
};

template <>
struct SaveRecordSchema<SaveDataCollection> {
  using R = SaveDataCollection;
  static constexpr std::string_view kClassName = "SaveDataCollection";
  static constexpr std::string_view kKind = "collection";
  static constexpr SaveField<R> kFields[] = {
      {"addedListItems", &R::addedListItems},
      {"takedMoneyListItems", &R::takedMoneyListItems},
      {"newListItems", &R::newListItems},
  };
  static platform::Result<void> Check(const R&) { return {}; }
};

template <>
struct SaveRecordSchema<ZonesData> {
  using R = ZonesData;
  static constexpr std::string_view kClassName = "ZonesData";
  static constexpr std::string_view kKind = "zones";
  static constexpr SaveField<R> kFields[] = {
      {"levelBuildIndex", &R::levelBuildIndex},
      {"positions", &R::positions},
      {"colors", &R::colors},
      {"indicies", &R::indicies},
      {"normals", &R::normals},
      {"length", &R::length},
      {"number", &R::number},
      {"number2", &R::number2},
      {"positions2", &R::positions2},
      {"colors2", &R::colors2},
      {"indicies2", &R::indicies2},
      {"normals2", &R::normals2},
      {"length2", &R::length2},
  };
  // Each point set's five lists describe the same points: as long as its counter, and
  // its index list 0, 1, 2, ... A record that breaks this is damaged, not just old.
  static platform::Result<void> Check(const R& r);
};
