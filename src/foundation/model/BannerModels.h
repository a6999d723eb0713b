#pragma once
// The home page's carousel banners.
#include "foundation/model/JsonModel.h"

struct SysBannerBO : JsonModel<SysBannerBO> {
    std::optional<qint64> bannerId;
    std::optional<qint64> bannerOrder;   // the server's rank; the client does not sort by it
    std::optional<QString> bannerUrl;    // the page a tap opens
    std::optional<QString> imgUrl;       // the picture
    SA_MODEL_FIELDS(SysBannerBO, SA_FIELD(bannerId), SA_FIELD(bannerOrder), SA_FIELD(bannerUrl), SA_FIELD(imgUrl))
};

// The reply the home page reads; archived for the "sys_banner_list" cache entry.
struct GetSysBannerListResult : JsonModel<GetSysBannerListResult> {
    std::optional<QList<SysBannerBO>> sysBannerList;
    SA_MODEL_FIELDS(GetSysBannerListResult, SA_FIELD_ARCHIVE(sysBannerList, "sys_banner_list"))
};

// A second reading of the same reply with the rank as text; not archived.
struct LunBoImagDetail : JsonModel<LunBoImagDetail> {
    std::optional<qint64> bannerId;
    std::optional<QString> bannerOrder;
    std::optional<QString> bannerUrl;
    std::optional<QString> imgUrl;
    SA_MODEL_FIELDS(LunBoImagDetail, SA_FIELD_NOT_ARCHIVED(bannerId), SA_FIELD_NOT_ARCHIVED(bannerOrder),
                    SA_FIELD_NOT_ARCHIVED(bannerUrl), SA_FIELD_NOT_ARCHIVED(imgUrl))
};

struct LunBoImgvList : JsonModel<LunBoImgvList> {
    std::optional<QList<LunBoImagDetail>> sysBannerList;
    SA_MODEL_FIELDS(LunBoImgvList, SA_FIELD_NOT_ARCHIVED(sysBannerList))
};
