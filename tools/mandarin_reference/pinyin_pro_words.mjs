// Prints pinyin-pro's reading of every word given on standard input, one
// word per line, as its syllables with tone digits (0 for the neutral
// tone) separated by spaces, in input order. Tone sandhi is off and ü is
// written v.
//   node pinyin_pro_words.mjs INSTALL_FOLDER < words
// INSTALL_FOLDER holds node_modules/pinyin-pro (the git-ignored install
// that scripts/setup.sh makes).
import { pathToFileURL } from 'node:url';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const root = process.argv[2];
const entry = path.join(root, 'node_modules/pinyin-pro/dist/index.mjs');
const { pinyin } = await import(pathToFileURL(entry).href);
const lines = readFileSync(0, 'utf8').split('\n').filter((line) => line.length > 0);
const out = lines.map((word) => pinyin(word, { toneType: 'num', toneSandhi: false, v: true, type: 'array' }).join(' '));
process.stdout.write(out.join('\n') + '\n');
