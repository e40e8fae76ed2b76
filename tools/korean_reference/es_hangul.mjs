// Answers one es-hangul question per line of standard input, one answer a
// line, for the Korean reference tests:
//   node es_hangul.mjs MODULE_DIR number     numberToHangul of each integer
//   node es_hangul.mjs MODULE_DIR susa       susa(n, true) of each integer
//   node es_hangul.mjs MODULE_DIR pronounce  standardizePronunciation of each
//                                            word, without tense conversion
// MODULE_DIR is the installed es-hangul package folder.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [moduleDir, mode] = process.argv.slice(2);
const hangul = await import(pathToFileURL(join(moduleDir, 'dist', 'index.mjs')).href);
const answers = [];
for (const line of readFileSync(0, 'utf8').split('\n')) {
  if (line.length === 0) continue;
  if (mode === 'number') answers.push(hangul.numberToHangul(Number(line)));
  else if (mode === 'susa') answers.push(hangul.susa(Number(line), true));
  else if (mode === 'pronounce') answers.push(hangul.standardizePronunciation(line, { hardConversion: false }));
  else throw new Error(`unknown mode ${mode}`);
}
process.stdout.write(answers.join('\n') + '\n');
