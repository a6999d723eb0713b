#include <QObject>
int main(){}
