#pragma once
// What a login reports to the screen that started it. Reports may come on any thread (the
// data loading answers from the global queue); listeners that touch widgets hop to the main
// queue themselves.
#include <QString>

class OnLoginListener {
public:
    virtual ~OnLoginListener() = default;
    // A step of the login has succeeded; the text names it.
    virtual void onProgress(const QString& progress) = 0;
    // The login is complete.
    virtual void onSuccess() = 0;
    // The login has stopped.
    virtual void onFail(qint64 code, const QString& desc) = 0;
};
