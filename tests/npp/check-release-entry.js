// Checks a release zip and its entry of the editor's plug-in list as the list's maintainers
// check an entry before they take it: the entry has every field, its id is the SHA-256 of the
// zip, the zip holds <folder-name>.dll at its root and nothing that would replace a user's
// settings, and the entry's version is the one of the DLL's version resource.
//   node check-release-entry.js FOLDER x86|x64      (FOLDER: what scripts/release-zip.sh wrote)
'use strict';
const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [folder, width] = process.argv.slice(2);
const failures = [];
const fail = (message) => failures.push(message);

/// The file version of a PE file's version resource, from its fixed part.
function dllVersion(bytes) {
    const signature = Buffer.from([0xbd, 0x04, 0xef, 0xfe]);
    const at = bytes.indexOf(signature);
    if (at < 0)
        return null;
    const high = bytes.readUInt32LE(at + 8), low = bytes.readUInt32LE(at + 12);
    return [high >>> 16, high & 0xffff, low >>> 16, low & 0xffff].join('.');
}

function check() {
    const listPath = path.join(folder, `pl.${width}.json`);
    let list;
    try {
        list = JSON.parse(fs.readFileSync(listPath, 'utf8'));
    } catch (error) {
        return fail(`${listPath}: ${error.message}`);
    }
    const entries = list['npp-plugins'];
    if (!Array.isArray(entries) || entries.length !== 1)
        return fail('the list does not hold exactly one entry under "npp-plugins"');
    const entry = entries[0];
    const fields = ['folder-name', 'display-name', 'version', 'npp-compatible-versions', 'id', 'repository',
                    'description', 'author', 'homepage'];
    for (const field of fields) {
        if (typeof entry[field] !== 'string' || entry[field].trim() === '')
            fail(`the entry has no ${field}`);
    }
    if (failures.length)
        return;
    if (!/^[A-Za-z0-9_.-]+$/.test(entry['folder-name']))
        fail(`folder-name "${entry['folder-name']}" is not a plain folder name`);
    if (!/^\d+\.\d+\.\d+\.\d+$/.test(entry.version))
        fail(`version "${entry.version}" is not four numbers`);
    if (!/^\[(\d+(\.\d+)*)?,(\d+(\.\d+)*)?\]$/.test(entry['npp-compatible-versions']))
        fail(`npp-compatible-versions "${entry['npp-compatible-versions']}" is not a range [from,to]`);
    for (const field of ['repository', 'homepage']) {
        if (!/^https:\/\/[^\s]+$/.test(entry[field]))
            fail(`${field} "${entry[field]}" is not an https address`);
    }
    if (!/^[0-9a-f]{64}$/.test(entry.id))
        fail(`id "${entry.id}" is not a SHA-256 in lower-case hex`);

    // The zip the repository address names, as downloaded.
    const zipName = entry.repository.split('/').pop();
    if (zipName !== `tintworks-${entry.version}-${width}.zip`)
        fail(`the repository names ${zipName}, not the zip of version ${entry.version} for ${width}`);
    const zipPath = path.join(folder, zipName);
    if (!fs.existsSync(zipPath))
        return fail(`no ${zipPath}`);
    const hash = crypto.createHash('sha256').update(fs.readFileSync(zipPath)).digest('hex');
    if (hash !== entry.id)
        fail(`id ${entry.id} is not the SHA-256 of ${zipName} (${hash})`);

    const listing = childProcess.execFileSync('cmake', ['-E', 'tar', 'tf', zipPath], {encoding: 'utf8'})
                        .split('\n')
                        .filter((line) => line !== '');
    const dllName = `${entry['folder-name']}.dll`;
    if (!listing.includes(dllName))
        fail(`${zipName} has no ${dllName} at its root: ${listing.join(', ')}`);
    for (const file of listing) {
        if (file !== dllName)
            fail(`${zipName} holds ${file}, which the installer would lay over the user's plug-in folder`);
    }

    const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'tintworks-release-'));
    try {
        childProcess.execFileSync('cmake', ['-E', 'tar', 'xf', path.resolve(zipPath)], {cwd: unpacked});
        const dll = fs.readFileSync(path.join(unpacked, dllName));
        const version = dllVersion(dll);
        if (version !== entry.version)
            fail(`the DLL's version resource says ${version}, the entry ${entry.version}`);
        // The machine field of the PE header: the width the list is for.
        const machine = dll.readUInt16LE(dll.readUInt32LE(0x3c) + 4);
        const wanted = width === 'x64' ? 0x8664 : 0x14c;
        if (machine !== wanted)
            fail(`${dllName} is for machine 0x${machine.toString(16)}, not ${width}`);
    } finally {
        fs.rmSync(unpacked, {recursive: true, force: true});
    }
}

check();
for (const failure of failures)
    console.log(`FAIL: ${failure}`);
console.log(failures.length ? `${failures.length} failure(s)` : `ok: the ${width} zip and its list entry`);
process.exit(failures.length ? 1 : 0);
