#!/usr/bin/env bash
# Qt is included class by class (<QTest>, <QLabel>), never a whole module (<QtTest>, <QtWidgets>):
# a module header pulls in every header of its module and of the modules it depends on, which
# costs seconds in every file that includes it. Fails on such an include.
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
found=$(grep -rnE --include='*.h' --include='*.cpp' \
  '^\s*#\s*include\s*<(Qt[A-Z][A-Za-z]+/)?Qt(Core|Gui|Widgets|Network|Test|Charts|Positioning|HttpServer|WebSockets|Svg|SvgWidgets|Concurrent|Sql|Multimedia|WebEngineWidgets|WebEngineCore)>' \
  "$root/src" "$root/devserver" "$root/tests" "$root/bench" || true)
if [ -n "$found" ]; then
  echo "Whole-module Qt includes (include the class headers you use instead):"
  echo "$found"
  exit 1
fi
echo "Qt includes: class headers only"
