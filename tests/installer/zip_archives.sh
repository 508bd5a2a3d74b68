#!/usr/bin/env bash
# Makes archives with Info-ZIP zip (stored, deflated with a comment, streamed with data
# descriptors, with bytes in front as they stand and with offsets adjusted by zip -A, a name
# at the length limit) and, with Python's zipfile, entries zip will not write (names that
# would leave the folder, a name too long; a VMS entry between two others); then has the installer tests unpack
# them and compare with the originals. Usage: zip_archives.sh BUILD_DIR
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/end_to_end.sh"

mkdir "$work/files" "$work/long"
cd "$work/files"
python3 - <<'PY'
import random
r = random.Random(23)
with open('text.txt', 'w', newline='') as f:
    f.write(''.join(f'line {i}: the quick brown fox, {i * i}\r\n' for i in range(3000)))
open('random.bin', 'wb').write(bytes(r.getrandbits(8) for _ in range(100000)))
open('block.bin', 'wb').write(bytes(r.getrandbits(8) for _ in range(2048)))
open('tiny.txt', 'w').write('z')
open('empty.txt', 'w').close()
open('empty.dat', 'w').close()
open('../long/' + 'L' * 196 + '.txt', 'w').write('a name at the limit\n')
PY
touch -d '2021-03-04 05:06:08' ./* ../long/*
files=(text.txt random.bin block.bin tiny.txt empty.txt empty.dat)
zip -q -0 ../stored.zip "${files[@]}"
echo "An archive comment." | zip -q -9 -z ../deflated.zip "${files[@]}"
zip -q - "${files[@]}" | cat >../streamed.zip
{ head -c 1000 /dev/zero | tr '\0' 'P'; cat ../deflated.zip; } >../prefixed.zip
cp ../prefixed.zip ../adjusted.zip
zip -q -A ../adjusted.zip
zip -q -j ../long.zip ../long/*
cd "$work"
python3 - <<'PY'
import zipfile
with zipfile.ZipFile('crafted.zip', 'w') as z:
    z.writestr('good.txt', 'good\n')
    for name in ['../escape1.txt', '..\\escape2.txt', 'sub/inner.txt', 'C:escape3.txt',
                 '/escape4.txt', '..', 'CON.txt', 'x' * 300]:
        z.writestr(name, 'bad\n')
with zipfile.ZipFile('vms.zip', 'w') as z:
    z.writestr('good.txt', 'good\n')
    vms = zipfile.ZipInfo('vms.txt', (2021, 3, 4, 5, 6, 8))
    vms.reserved = 2  # the host byte of the version needed to extract
    z.writestr(vms, 'vms\n')
    z.writestr('later.txt', 'later\n')
# The streamed archive must carry data descriptors, or it tests nothing new.
assert all(i.flag_bits & 8 for i in zipfile.ZipFile('streamed.zip').infolist())
PY

ZX_ZIP_ARCHIVES="Z:${work//\//\\}\\" "$here/../../scripts/wine-run.sh" \
  "$bin/installer_tests.exe" --gtest_filter='ZipMadeArchives.*'
