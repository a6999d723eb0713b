/*
 * Registers the compiled-in Qt resources of the course sign screens, once per process, however
 * often it is asked.
 */
#include "coursesign/student/CourseSignResources.h"

#include <QtGlobal>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initCourseSignResources()
{
    Q_INIT_RESOURCE(coursesign);
}

namespace CourseSignResources {
void ensureLoaded()
{
    // A function-local static is initialised on the first call only, and C++ makes that
    // thread-safe.
    static const bool loaded = [] {
        initCourseSignResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace CourseSignResources
