/*
 * Resets the card in one call, then plays it from a single unscaled clock: each update lights the
 * stars that are due and moves the sum toward its total. Show must run first, since it sets both
 * targets and activates the object. A star's own active flag is the record of its being lit.
 */
#include "ui/LevelCard.h"

#include <algorithm>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {
// 12345 reads "12,345": the card is read at a glance, unlike the balance's short form.
std::string Grouped(int value) {
  // Widened before negating, since the lowest int has no positive counterpart.
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
  // Works from the right so an insertion never shifts the next position: 1234567 takes commas at
  // 4, then 1.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return (value < 0 ? "-" : "+") + digits;
}
}  // namespace

void LevelCard::Describe(Fields& f) {
  f.Field("title", title);
  f.Field("stars", stars);
  f.Field("earned", earned);
  f.Field("starDelay", starDelay);
  f.Field("countSeconds", countSeconds);
}

bool LevelCard::Shown() const { return Owner().ActiveSelf(); }

int LevelCard::StarsLit() const {
  int n = 0;
  for (const auto& s : stars)
    if (s && s->Owner().ActiveSelf()) ++n;
  return n;
}

void LevelCard::Show(int level, int starCount, int earnedMoney) {
  // Keeps OnUpdate's index inside the list.
  starCount_ = std::clamp(starCount, 0, static_cast<int>(stars.size()));
  earnedMoney_ = std::max(0, earnedMoney);
  shownMoney_ = 0;
  clock_ = 0;
  if (title) title->SetText("LEVEL " + std::to_string(level) + " COMPLETE");
  for (const auto& s : stars)
    if (s) s->Owner().SetActive(false);
  WriteEarned();
  SceneObject& self = Owner();
  self.SetActive(true);
  self.SetLocalScale({0.85f, 0.85f, 0.85f});
  Tween::Scale(self, Vector3::One(), 0.3f).SetEase(Ease::OutBack);
}

void LevelCard::WriteEarned() {
  if (earned) earned->SetText(Grouped(shownMoney_));
}

void LevelCard::OnUpdate() {
  clock_ += Time::UnscaledDeltaTime();
  for (int i = 0; i < starCount_; ++i) {
    const auto& s = stars[static_cast<size_t>(i)];
    // Skipping active stars makes each punch play once; at 0.3 s spacing the third star waits
    // until 0.9 s.
    if (!s || s->Owner().ActiveSelf() || clock_ < starDelay * static_cast<float>(i + 1)) continue;
    s->Owner().SetActive(true);
    SceneObject& holder = s->Owner().Parent() ? *s->Owner().Parent() : s->Owner();
    Tween::PunchScale(holder, {0.35f, 0.35f, 0.35f}, 0.4f, 1, 1);
  }
  // A duration of zero or less goes straight to the total, avoiding the division. At t = 0.5 a
  // total of 100 reads 75.
  const float t = countSeconds > 0 ? std::clamp(clock_ / countSeconds, 0.0f, 1.0f) : 1.0f;
  // Quick at first, slowing to the whole.
  const int now = t >= 1 ? earnedMoney_ : static_cast<int>(static_cast<float>(earnedMoney_) * (1 - (1 - t) * (1 - t)));
  if (now != shownMoney_) {
    shownMoney_ = now;
    WriteEarned();
  }
}
