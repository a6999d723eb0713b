#pragma once
// The home page's carousel banners.
#include "foundation/model/JsonModel.h"

struct SysBannerBO : JsonModel<SysBannerBO> {
    std::optional<qint64> bannerId;
    std::optional<qint64> bannerOrder;   // the server's rank; the client does not sort by it
    std::optional<QString> bannerUrl;    // the page a tap opens
    std::optional<QString> imgUrl;       // the picture
    SA_MODEL(SysBannerBO)
};

// The reply the home page reads; archived for the "sys_banner_list" cache entry.
struct GetSysBannerListResult : JsonModel<GetSysBannerListResult> {
    std::optional<QList<SysBannerBO>> sysBannerList;
    SA_MODEL(GetSysBannerListResult)
};

// A second reading of the same reply with the rank as text; not archived.
struct LunBoImagDetail : JsonModel<LunBoImagDetail> {
    std::optional<qint64> bannerId;
    std::optional<QString> bannerOrder;
    std::optional<QString> bannerUrl;
    std::optional<QString> imgUrl;
    SA_MODEL(LunBoImagDetail)
};

struct LunBoImgvList : JsonModel<LunBoImgvList> {
    std::optional<QList<LunBoImagDetail>> sysBannerList;
    SA_MODEL(LunBoImgvList)
};
