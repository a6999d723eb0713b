#include "AppSessionValues.h"

AppSessionValues& AppSessionValues::getInstance()
{
    static AppSessionValues* values = new AppSessionValues();   // lives until the process ends
    return *values;
}
