#include "sign/SignPictures.h"

#include <QtGlobal>

// Outside every namespace, as the resource's initialiser must be called.
static void initSignPictures()
{
    Q_INIT_RESOURCE(sign);
}

void SignPictures::ensureLoaded()
{
    static const bool done = [] {
        initSignPictures();
        return true;
    }();
    Q_UNUSED(done);
}
