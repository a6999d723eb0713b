#pragma once
// Whole objects archived into named files of the app's Documents folder. Models archive
// themselves field by field (JsonModel::toArchive); lists of models archive as arrays.
#include "foundation/model/JsonModel.h"
#include "platform/store/KeyedArchiver.h"
#include <optional>

class KeyedArchiverUtil {
public:
    // Replaces the file atomically; returns whether the write succeeded. Only file names the
    // app itself chose are accepted (no folders, no "..").
    static bool saveData(const QCborValue& object, const QString& fileName);
    static std::optional<QCborValue> getDataFromFile(const QString& fileName);
    static bool isSafeFileName(const QString& fileName);

    template <class M>
    static bool saveModel(const M& model, const QString& fileName) { return saveData(model.toArchive(), fileName); }
    template <class M>
    static std::optional<M> getModelFromFile(const QString& fileName)
    {
        const auto v = getDataFromFile(fileName);
        return v && v->isMap() ? M::fromArchive(v->toMap()) : std::nullopt;
    }
    template <class M>
    static bool saveModelList(const QList<M>& list, const QString& fileName)
    {
        return saveData(model_detail::writeCbor(list), fileName);
    }
    template <class M>
    static std::optional<QList<M>> getModelListFromFile(const QString& fileName)
    {
        const auto v = getDataFromFile(fileName);
        QList<M> list;
        if (!v || !model_detail::readCbor(*v, list)) {
            return std::nullopt;
        }
        return list;
    }
};

class FileUtil {
public:
    // True when the file is gone afterwards (also when it never existed).
    static bool deleteFile(const QString& fileName);
};
