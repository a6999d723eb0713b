#pragma once
// Loads the three resources a session needs before the main tab bar shows (the enumerations,
// the provinces with their cities, and the user's whole information with friends and
// groups) at the same time, and reports one result: success only when all three loaded,
// otherwise the failure text of the first missing one. A load from the server first wipes
// what the previous session left behind.
//
// Progress, success and failure are called on whichever thread the deciding load answered
// on; callers that touch widgets hop to the main queue themselves.
#include "foundation/store/ServiceProtocol.h"

#include <QMutex>
#include <QString>
#include <functional>

class LoadDataService {
public:
    using Success = std::function<void()>;
    using Progress = std::function<void(const QString& text)>;
    using Failure = std::function<void(qint64 code, const QString& message)>;

    // The services the loading drives, in the order of their bits (1, 2, 4), and the
    // clearing of the common cache that ends the wipe.
    struct Resources {
        ServiceProtocol* enums = nullptr;
        ServiceProtocol* provinces = nullptr;
        ServiceProtocol* chat = nullptr;
        std::function<bool()> clearCommonCache;
    };

    static const QString kClearFailedText;   // "清除本地缓存失败"

    static LoadDataService& getInstance();
    LoadDataService(const LoadDataService&) = delete;
    LoadDataService& operator=(const LoadDataService&) = delete;

    void loadDataFromServerSuccess(Success success, Progress progress, Failure failure);
    void loadDataFromLocalSuccess(Success success, Progress progress, Failure failure);
    void loadDataFromServer(bool isFromServer, Success success, Progress progress, Failure failure);
    // One load of one service: from local as it is; from the server only after the local
    // copy has been cleared (a copy that cannot be cleared fails without a request).
    void callLoadDataFunc(ServiceProtocol* service, bool isFromServer, ServiceProtocol::LoadSuccess success,
                          ServiceProtocol::LoadFailure failure);
    // The end test: nothing until three loads have ended; then exactly one of success or
    // failure (-1 with the text of the first resource whose bit is missing).
    static void processTaskFinished(int finishedCount, int result, const Success& success, const Progress& progress,
                                    const Failure& failure);

    // The services in use: the process's own by default; tests put recorders in.
    Resources resources() const;
    void setResources(Resources resources);
    static Resources defaultResources();

private:
    LoadDataService();
    mutable QMutex m_mutex;
    Resources m_resources;
};

// Wipes the local copies of the previous session's resources before a new login.
class DataCleanService {
public:
    // Clears the enumerations, the provinces, the whole user information and the common
    // cache, stopping at the first that cannot be cleared; true when all four were cleared.
    static bool cleanCache();
};
