#pragma once
// The sign kit's pictures (our own drawings, resources/sign.qrc): the quiz page's choice marks
// ("check_box_selected", "check_box_unselected", "answer_shiquan", "answer_kongquan") and the
// re-sign lists' sort arrows ("dormitory_up_jiantou", "dormitory_down_jiantou"). Every piece of
// the kit that shows one loads them first; UIImage::imageNamed finds them afterwards.
namespace SignPictures {
void ensureLoaded();
} // namespace SignPictures
