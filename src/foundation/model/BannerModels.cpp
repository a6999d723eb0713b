/*
 * Lists the fields each banner model maps; the first two models take part in archiving, the list
 * under "sys_banner_list", while the last two keep every field out.
 */
#include "foundation/model/BannerModels.h"

SA_MODEL_DEFINE(SysBannerBO,
    SA_FIELD(bannerId),
    SA_FIELD(bannerOrder),
    SA_FIELD(bannerUrl),
    SA_FIELD(imgUrl))
SA_MODEL_DEFINE(GetSysBannerListResult,
    SA_FIELD_ARCHIVE(sysBannerList, "sys_banner_list"))
SA_MODEL_DEFINE(LunBoImagDetail,
    SA_FIELD_NOT_ARCHIVED(bannerId),
    SA_FIELD_NOT_ARCHIVED(bannerOrder),
    SA_FIELD_NOT_ARCHIVED(bannerUrl),
    SA_FIELD_NOT_ARCHIVED(imgUrl))
SA_MODEL_DEFINE(LunBoImgvList,
    SA_FIELD_NOT_ARCHIVED(sysBannerList))
