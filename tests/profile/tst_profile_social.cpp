// placeholder
#include "support/TestSupport.h"
class TstProfileSocial : public QObject { Q_OBJECT };
SA_TEST_MAIN(TstProfileSocial)
#include "tst_profile_social.moc"
