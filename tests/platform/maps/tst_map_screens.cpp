#include "support/TestSupport.h"
class T : public QObject { Q_OBJECT };
SA_TEST_MAIN(T)
#include "tst_map_screens.moc"
