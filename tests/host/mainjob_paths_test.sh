#!/usr/bin/env bash
# scripts/main.sh run from another folder with relative file names: the render tool must run in
# the caller's folder, so that the names reach the user's files. The build steps are stood in
# for (install-deps and cmake do nothing) and the render tool by a script that reports where it
# runs and which of its file names lead to an existing file or folder.
set -euo pipefail
source_root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo="$work/repo"
mkdir -p "$repo/scripts" "$repo/build/main/tools/render" "$work/bin" "$work/home" "$work/caller/music"
cp "$source_root/scripts/main.sh" "$repo/scripts/main.sh"
printf '#!/usr/bin/env bash\n' > "$repo/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\nexit 0\n' > "$work/bin/cmake"
cat > "$repo/build/main/tools/render/velmora-render" <<'STUB'
#!/usr/bin/env bash
echo "runs in $(pwd -P)"
for arg in "$@"; do
  case $arg in
    *.wav) if [ -e "$arg" ]; then echo "file $arg"; elif [ -d "$(dirname "$arg")" ]; then echo "folder of $arg"; else echo "lost $arg"; fi ;;
  esac
done
STUB
chmod +x "$work/bin/cmake" "$repo/build/main/tools/render/velmora-render"
touch "$work/caller/music/in.wav"
caller=$(cd "$work/caller" && pwd -P)

failures=0
expect() { # expect OUTPUT LINE
  if ! grep -qxF -- "$2" <<<"$1"; then
    echo "expected the line \"$2\" in:"; echo "$1"; failures=$((failures + 1))
  fi
}

# The user's own file, named relative to where the user stands.
out=$(cd "$caller" && HOME="$work/home" PATH="$work/bin:$PATH" bash "$repo/scripts/main.sh" \
      --set Band1_dB=6 music/in.wav music/out.wav)
expect "$out" "runs in $caller"
expect "$out" "file music/in.wav"
expect "$out" "folder of music/out.wav"

# Without arguments: the built-in signal into the build folder, from anywhere.
out=$(cd "$caller" && HOME="$work/home" PATH="$work/bin:$PATH" bash "$repo/scripts/main.sh")
expect "$out" "folder of $repo/build/main/out/velmora-render.wav"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"; exit 1
fi
echo "main.sh takes the caller's file names: ok"
