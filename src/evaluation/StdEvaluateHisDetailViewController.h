#pragma once
// The history twin of the lesson's evaluations (evaluateHisService); see StdEvaluateDetailScreen.
#include "evaluation/StdEvaluateDetailViewController.h"

class StdEvaluateHisDetailViewController : public StdEvaluateDetailScreen {
    Q_OBJECT
public:
    explicit StdEvaluateHisDetailViewController(QObject* parent = nullptr) : StdEvaluateDetailScreen(Twin::History, parent) {}
};
