#!/bin/sh
# The menu launcher, with a stand-in program beside it that records how it was started:
# every reason the start cannot go on reaches the program's message box, and a link to the
# launcher still finds the program.
#   LauncherTest.sh LAUNCHER
set -u
launcher=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/talupex-launcher-XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/elsewhere"
cp "$launcher" "$scratch/bin/talupex-start"
cat >"$scratch/bin/talupex" <<'STUB'
#!/bin/sh
printf '%s|%s\n' "$PWD" "$*" >>"$RECORD"
STUB
chmod +x "$scratch/bin/talupex" "$scratch/bin/talupex-start"
ln -s "$scratch/bin/talupex-start" "$scratch/elsewhere/talupex-start"
export RECORD="$scratch/record"
failures=0

# case NAME EXPECTED-STATUS EXPECTED-RECORD-PATTERN, then the command
check() {
  name=$1 want=$2 pattern=$3
  shift 3
  : >"$RECORD"
  "$@" 2>/dev/null </dev/null
  got=$?
  if [ "$got" != "$want" ] || ! grep -q -- "$pattern" "$RECORD"; then
    echo "FAIL $name: status $got, recorded: $(cat "$RECORD")"
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

home="$scratch/home"
mkdir "$home"
check "starts in a new ~/TALUPEX through a link" 0 "^$home/TALUPEX|\$" \
  env HOME="$home" "$scratch/elsewhere/talupex-start"
check "HOME unset" 1 "|--message .*HOME" env -u HOME "$scratch/bin/talupex-start"
check "HOME empty" 1 "|--message .*HOME" env HOME= "$scratch/bin/talupex-start"
rm -rf "$home/TALUPEX" && : >"$home/TALUPEX"
check "a file in the way" 1 "|--message .*datoteka" env HOME="$home" "$scratch/bin/talupex-start"
rm -f "$home/TALUPEX" && ln -s "$scratch/nowhere" "$home/TALUPEX"
check "a dangling link" 1 "|--message .*veza" env HOME="$home" "$scratch/bin/talupex-start"
if [ "$(id -u)" != 0 ]; then # root may write anywhere
  rm -f "$home/TALUPEX" && mkdir "$home/TALUPEX" && chmod a-w "$home/TALUPEX"
  check "a folder that cannot be written" 1 "|--message .*upisuje" \
    env HOME="$home" "$scratch/bin/talupex-start"
fi
[ "$failures" = 0 ]
