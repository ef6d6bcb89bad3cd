#include "session/new_course.h"

#include "model/course.h"

bool NewCourse(Course& course) {
    if (!course.Save(false))
        return false;
    course.Reset(true);
    return true;
}
