// Prints n2words' Mandarin (simplified, ordinary characters) reading of
// every integer given on standard input, one per line, in input order.
//   node n2words_cardinals.mjs INSTALL_FOLDER < numbers
// INSTALL_FOLDER holds node_modules/n2words (the git-ignored install that
// scripts/setup.sh makes).
import { pathToFileURL } from 'node:url';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const root = process.argv[2];
const entry = path.join(root, 'node_modules/n2words/src/zh-Hans-CN.js');
const { toCardinal } = await import(pathToFileURL(entry).href);
const lines = readFileSync(0, 'utf8').split('\n').filter((line) => line.length > 0);
for (const line of lines) console.log(toCardinal(BigInt(line), { formal: false }));
