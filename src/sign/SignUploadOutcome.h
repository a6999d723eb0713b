#pragma once
// The end of a face photo upload as the sign-in answering screens tell it, titled "提示":
// "上传照片成功" or "上传照片失败". "确定" runs `onConfirm` (where the screen goes next); with
// ConfirmOrStay a "取消" follows, after which the student stays on the screen (`onStay` runs:
// what the screen held back for after the outcome). Nothing runs once the screen is gone.
//
//   SignUploadOutcome::show(this, ok, SignUploadOutcome::ConfirmOrStay, [this] { goBackToList(); });    // course
//   SignUploadOutcome::show(this, ok, SignUploadOutcome::ConfirmOnly, [this] { backToPlaceStep(); });   // trial
#include <functional>

class UIViewController;

namespace SignUploadOutcome {
enum Buttons { ConfirmOnly, ConfirmOrStay };
void show(UIViewController* screen, bool uploaded, Buttons buttons, std::function<void()> onConfirm,
          std::function<void()> onStay = {});
} // namespace SignUploadOutcome
