#pragma once
// The pictures of the student's course sign screens (the lesson bubble, the location pin).
namespace CourseSignResources {
void ensureLoaded();
}
