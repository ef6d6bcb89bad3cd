#pragma once
// What the learning page asks of the application around it: the course list, which the page
// takes the place of while a course is open and gives way to when the learner is done.

class PageHost {
public:
    virtual ~PageHost() = default;
    // Shows (refreshed) or hides the course list.
    virtual void SetCourseListVisible(bool visible) = 0;
    // Puts the shown course list in front, its list taking the keys.
    virtual void BringCourseListForward() = 0;
};
