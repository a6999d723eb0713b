#pragma once
// A resource the data loading fills after login (from the server) or on a resumed session
// (from its local files), and empties before the next login.
#include <QString>
#include <functional>

class ServiceProtocol {
public:
    using LoadSuccess = std::function<void()>;
    using LoadFailure = std::function<void(qint64 code, const QString& message)>;

    virtual ~ServiceProtocol() = default;
    virtual void loadResFromServer(LoadSuccess success, LoadFailure failure) = 0;
    virtual void loadResFromLocal(LoadSuccess success, LoadFailure failure) = 0;
    // True when the local copy is gone afterwards.
    virtual bool clearLocalCache() = 0;
};
