#pragma once
// The easing curves of the tween facility: the Penner set plus Linear. Each maps the
// elapsed fraction t of a tween (0..1) to the fraction of the way from start to end;
// every curve gives exactly 0 at t = 0 and exactly 1 at t = 1 (Back and Elastic
// overshoot in between).
namespace platform {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// t is clamped to 0..1.
float Evaluate(Ease ease, float t);

}  // namespace platform
