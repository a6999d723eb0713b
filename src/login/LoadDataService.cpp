/*
 * Runs three loads through a dispatch group and merges their answers in one shared LoadRun. Each
 * answer adds its bit, or 0 when it failed, and counts itself; the third one triggers the single
 * final report. For a server load the wipe comes first, on the calling thread, and each service
 * then clears its own copy again before its request. The loads work on a snapshot of the services,
 * so a later setResources does not touch a loading under way.
 */
#include "LoadDataService.h"

#include "platform/dispatch/Dispatch.h"

#include <array>

const QString LoadDataService::kClearFailedText = QStringLiteral("清除本地缓存失败");

namespace {

struct LoadText {
    int bit;
    QString progress;
    QString failure;
};

// Entry i belongs to services[i] in loadDataFromServer, so both orders must change together. The
// order also decides which failure is reported when several loads fail.
const std::array<LoadText, 3>& loadTexts()
{
    static const std::array<LoadText, 3> texts{{
        {1, QStringLiteral("枚举资源加载成功"), QStringLiteral("加载枚举资源失败")},
        {2, QStringLiteral("省市资源加载成功"), QStringLiteral("加载省市资源失败")},
        {4, QStringLiteral("即时通讯资源加载成功"), QStringLiteral("加载即时通讯资源失败")},
    }};
    return texts;
}

// The counters of one loading, shared by its three loads until the last has reported.
struct LoadRun {
    QMutex mutex;
    int finishedCount = 0;
    int result = 0;
};

} // namespace

LoadDataService::LoadDataService() : m_resources(defaultResources()) {}

LoadDataService& LoadDataService::getInstance()
{
    static LoadDataService* service = new LoadDataService();   // lives until the process ends
    return *service;
}

LoadDataService::Resources LoadDataService::resources() const
{
    QMutexLocker lock(&m_mutex);
    return m_resources;
}

void LoadDataService::setResources(Resources resources)
{
    QMutexLocker lock(&m_mutex);
    m_resources = std::move(resources);
}

void LoadDataService::loadDataFromServerSuccess(Success success, Progress progress, Failure failure)
{
    loadDataFromServer(true, std::move(success), std::move(progress), std::move(failure));
}

void LoadDataService::loadDataFromLocalSuccess(Success success, Progress progress, Failure failure)
{
    loadDataFromServer(false, std::move(success), std::move(progress), std::move(failure));
}

void LoadDataService::loadDataFromServer(bool isFromServer, Success success, Progress progress, Failure failure)
{
    if (isFromServer) {
        // The result is not used here: a service whose copy still cannot be cleared fails its own
        // load in callLoadDataFunc.
        DataCleanService::cleanCache();
    }
    const Resources res = resources();
    const std::array<ServiceProtocol*, 3> services{res.enums, res.provinces, res.chat};
    auto run = std::make_shared<LoadRun>();

    // Each completion updates the counters and runs the end test as one step, so that the
    // count reaches three exactly once and that step sees every bit.
    auto finish = [run, success, progress, failure](int bit) {
        int count = 0;
        int result = 0;
        {
            QMutexLocker lock(&run->mutex);
            run->result |= bit;
            count = ++run->finishedCount;
            result = run->result;
        }
        // Called after the lock is released, so the caller's callbacks do not run while the
        // counters are held.
        processTaskFinished(count, result, success, progress, failure);
    };

    DispatchGroup group;
    for (size_t i = 0; i < services.size(); ++i) {
        ServiceProtocol* service = services[i];
        const LoadText& text = loadTexts()[i];
        // The raw `this` stays valid because the singleton is never destroyed; the services must
        // likewise outlive the loads.
        group.async([this, service, text, isFromServer, progress, finish] {
            callLoadDataFunc(
                service, isFromServer,
                [text, progress, finish] {
                    // Progress is told before the load is counted, so every progress text has been
                    // delivered by the time success is called.
                    if (progress) progress(text.progress);
                    finish(text.bit);
                },
                [finish](qint64, const QString&) { finish(0); });
        });
    }
}

void LoadDataService::callLoadDataFunc(ServiceProtocol* service, bool isFromServer,
                                       ServiceProtocol::LoadSuccess success, ServiceProtocol::LoadFailure failure)
{
    // A service that is not set fails in both modes, so the count still reaches three and the
    // loading ends.
    if (!service) {
        if (failure) failure(-1, kClearFailedText);
        return;
    }
    if (!isFromServer) {
        service->loadResFromLocal(std::move(success), std::move(failure));
        return;
    }
    if (!service->clearLocalCache()) {
        if (failure) failure(-1, kClearFailedText);
        return;
    }
    service->loadResFromServer(std::move(success), std::move(failure));
}

void LoadDataService::processTaskFinished(int finishedCount, int result, const Success& success, const Progress&,
                                          const Failure& failure)
{
    if (finishedCount != 3) {
        return;
    }
    if (result == 7) {
        if (success) success();
        return;
    }
    // With result 5 (1 and 4 arrived) bit 2 is missing and the provinces' text is reported; with
    // result 0 only the enumerations' text is.
    for (const LoadText& text : loadTexts()) {
        if (!(result & text.bit)) {
            if (failure) failure(-1, text.failure);
            return;
        }
    }
}

bool DataCleanService::cleanCache()
{
    const LoadDataService::Resources res = LoadDataService::getInstance().resources();
    for (ServiceProtocol* service : {res.enums, res.provinces, res.chat}) {
        if (!service || !service->clearLocalCache()) {
            return false;
        }
    }
    // The common cache comes last, so it is left alone when a service before it could not be
    // cleared. An unset function counts as not cleared.
    return res.clearCommonCache ? res.clearCommonCache() : false;
}
