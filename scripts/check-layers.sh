#!/usr/bin/env bash
# Checks that every project include points along the layers: platform <- settings,
# simulate <- engines <- docview <- views <- app. Each source folder (most specific
# prefix first) lists the folders its files may include; an include of any other folder
# fails the check with the file, line and include named. Tests and benchmarks may include
# anything they test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# folder: the folders (or single files) it may include (itself is always allowed).
rules=(
  "platform/ui: platform"
  "platform/serial: platform"
  "platform:"
  "numtext:"
  "settings: platform numtext"
  "simulate: platform"
  "nc/ui: nc controls platform settings simulate numtext"
  "nc: platform settings simulate numtext"
  "editor/text: platform"
  "editor/model: editor/text platform nc"
  "editor/transform: editor/model editor/text nc numtext settings platform"
  "tools/ui: tools controls platform settings numtext"
  "tools/gl: tools simulate platform"
  "tools: platform settings simulate numtext"
  "modelgate: platform"
  "zmap: platform settings simulate nc tools modelgate"
  "gouge/ui: gouge controls docview settings platform numtext nc simulate tools"
  "gouge: platform settings simulate nc tools zmap"
  "transfer/ui: transfer platform settings docview controls"
  "transfer: platform settings"
  "docview: platform simulate settings nc"
  # The view-change commands the 3D views share are command sets by command id.
  "controls/gl: controls docview platform settings simulate nc numtext modelgate"
  "controls: platform settings simulate nc numtext modelgate"
  # The dialogs share the view's message texts (one file, no view code).
  "editor/dialogs: editor/model editor/text editor/print docview controls platform settings numtext editor/view/editor_messages.h"
  # Printing cuts lines as the screen does (one header-only file, no view code).
  "editor/print: editor/model editor/text platform settings editor/view/coloured_text_runs.h"
  "editor/view: editor/model editor/text editor/transform editor/dialogs editor/print docview controls platform settings simulate nc numtext"
  # The NC functions run on the editor view; the view does not know them.
  "editor/ncfunctions: editor/view editor/model editor/text editor/transform editor/dialogs docview controls platform settings nc numtext"
  # The view; the engine below it includes nothing of Qt's GUI.
  "toolpath/ui: toolpath docview controls editor/model nc simulate settings platform tools gouge modelgate numtext"
  "toolpath: editor/model nc simulate settings platform tools gouge zmap modelgate numtext"
  "cutting: docview controls zmap nc simulate settings platform tools modelgate numtext"
  # The fuzz targets read files with the engines only.
  "fuzz: platform numtext settings simulate nc editor tools modelgate transfer"
  "app: docview controls editor toolpath cutting gouge transfer zmap tools modelgate nc simulate settings numtext platform"
)

# The rule of a file: the first rule whose folder is a prefix of the file's path.
rule_of() {
  local file=$1 rule folder
  for rule in "${rules[@]}"; do
    folder=${rule%%:*}
    if [[ $file == "$folder"/* ]]; then
      echo "$rule"
      return
    fi
  done
}

allowed() {  # allowed <rule> <included path>
  local rule=$1 include=$2 folder=${1%%:*} target
  [[ $include == "$folder"/* ]] && return 0
  for target in ${rule#*:}; do
    [[ $include == "$target"/* || $include == "$target" ]] && return 0
  done
  return 1
}

failures=0
while IFS= read -r file; do
  rule=$(rule_of "$file")
  [[ -z $rule ]] && continue
  while IFS=: read -r line include; do
    include=${include#*\"}
    include=${include%%\"*}
    # Only the project's own folders; a file's neighbours by bare name are its own folder.
    [[ $include == */* ]] || continue
    [[ -e $include ]] || continue
    if ! allowed "$rule" "$include"; then
      echo "layer violation: $file:$line includes \"$include\" (${rule%%:*} may include:${rule#*:})"
      failures=$((failures + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.cc' | grep -vE '^(tests|bench|build)/' | sort -u)

if ((failures > 0)); then
  echo "check-layers: $failures include(s) against the layer table"
  exit 1
fi
echo "check-layers: every include follows the layers"
