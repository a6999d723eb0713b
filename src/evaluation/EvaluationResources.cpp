/*
 * Registers the compiled evaluation pictures with Qt once; the wrapper function stays at global
 * scope because Q_INIT_RESOURCE must not be used inside a namespace.
 */
#include "evaluation/EvaluationResources.h"

#include <QtGlobal>

static void initEvaluationResources()
{
    Q_INIT_RESOURCE(evaluation);
}

namespace EvaluationResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initEvaluationResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace EvaluationResources
