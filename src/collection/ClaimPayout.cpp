/*
 * Animates a balance change: Play fixes the two amounts and the two screen points, then OnUpdate
 * moves the coins and counts the text up by how many have landed. Coins land strictly in index
 * order, so landed_ is both the count and the index of the next coin due. While no show runs,
 * OnUpdate instead follows the money held by UIManager.
 */
#include "collection/ClaimPayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiLayout.h"
#include "ui/UIManager.h"

using namespace platform;

void ClaimPayout::Describe(Fields& f) {
  f.Field("balanceText", balanceText);
  f.Field("balanceHolder", balanceHolder);
  f.Field("coins", coins);
  f.Field("from", from);
  f.Field("to", to);
  f.Field("flightSeconds", flightSeconds);
  f.Field("coinGap", coinGap);
}

void ClaimPayout::Write(int balance) {
  shown_ = balance;
  if (balanceText) balanceText->SetText(UIManager::FormatMoney(balance));
}

int ClaimPayout::CoinsInFlight() const {
  int n = 0;
  for (const auto& c : coins)
    if (c && c->Owner().ActiveSelf()) ++n;
  return n;
}

void ClaimPayout::Place(ui::Rect& coin, Vector2 pixels) const {
  // The coin's parent covers the screen; its rect is anchored at the parent's bottom
  // left, in UI units with y up.
  const SceneObject* parent = coin.Owner().Parent();
  if (!parent) return;
  const ui::Placement p = ui::UiLayout::Of(*parent);
  if (p.unitScale.x <= 0 || p.unitScale.y <= 0) return;
  // Pixel y runs down and coin y runs up, hence the flip. With a 1080x1920 box at 0,0 and a unit
  // scale of 2, pixel (200, 1720) becomes (100, 100).
  coin.anchoredPosition = {(pixels.x - p.box.x) / p.unitScale.x, (p.box.y + p.box.height - pixels.y) / p.unitScale.y};
}

void ClaimPayout::Play(int before, int after) {
  before_ = before;
  after_ = after;
  landed_ = 0;
  clock_ = 0;
  lastPunch_ = -1;
  Write(before);
  start_ = from ? ui::UiLayout::Of(*from).pivot : Vector2{};
  end_ = to ? ui::UiLayout::Of(*to).pivot : start_;
  playing_ = !coins.empty();
  for (const auto& c : coins)
    if (c) c->Owner().SetActive(false);
  if (!playing_) Write(after);
}

void ClaimPayout::OnUpdate() {
  if (!playing_) {
    if (UIManager::instance && UIManager::instance->countMoney != shown_) Write(UIManager::instance->countMoney);
    return;
  }
  clock_ += Time::UnscaledDeltaTime();
  const int n = static_cast<int>(coins.size());
  for (int i = 0; i < n; ++i) {
    ui::Rect* coin = coins[static_cast<size_t>(i)].Get();
    const float t = (clock_ - coinGap * static_cast<float>(i)) / std::max(0.01f, flightSeconds);
    const bool flying = t >= 0 && i >= landed_;
    if (!coin) {
      // An empty slot still has to count as landed, or landed_ would stall here and the show would
      // never end.
      if (t >= 1 && i == landed_) ++landed_;
      continue;
    }
    if (t >= 1 && i == landed_) {
      coin->Owner().SetActive(false);
      // Going from 200 to 1200 with 8 coins, the third landing writes 200 + 1000 * 3 / 8 = 575.
      ++landed_;
      // The count reaches the whole with the last coin.
      Write(landed_ >= n ? after_ : before_ + static_cast<int>(int64_t{after_ - before_} * landed_ / n));
      // With coins 0.07 s apart, about every third landing punches. The scale is reset first so
      // that a punch cut short does not become the next one's starting size.
      if (balanceHolder && clock_ - lastPunch_ > 0.2f) {
        lastPunch_ = clock_;
        balanceHolder->SetLocalScale(Vector3::One());
        Tween::PunchScale(*balanceHolder, {0.18f, 0.18f, 0.18f}, 0.2f, 1, 1);
      }
      continue;
    }
    if (!flying || t >= 1) continue;
    coin->Owner().SetActive(true);
    // Eased along the way, lifted in an arc that peaks halfway.
    const float e = 1 - (1 - t) * (1 - t);
    const float lift = std::sin(t * 3.1415927f) * 90 * ui::UiLayout::Of(coin->Owner()).unitScale.y;
    Place(*coin, {start_.x + (end_.x - start_.x) * e, start_.y + (end_.y - start_.y) * e - lift});
  }
  if (landed_ >= n) playing_ = false;
}
