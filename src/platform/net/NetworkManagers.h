#pragma once
// Every QNetworkAccessManager of the app is made here, and every one still alive is ended while
// the application object still stands (a routine of its ending). A manager that outlives the
// application keeps its connection thread, which can then deliver an event to an application
// that is gone (a crash on quitting): one held in a static, or the child of an object never
// deleted, would.
//
//   m_nam = NetworkManagers::make(this);
class QNetworkAccessManager;
class QObject;

namespace NetworkManagers {
// A new manager (a child of `parent` when given), on the calling thread.
QNetworkAccessManager* make(QObject* parent = nullptr);
// Whether `nam` is a manager made here and still alive, which endAll ends.
bool endsWithApplication(const QNetworkAccessManager* nam);
// Deletes every manager made here that is still alive (done when the application ends).
void endAll();
} // namespace NetworkManagers
