// Bundles one of the viewer's entry modules, with every module it imports, into one classic
// script: a book read from the local disk in a browser loads no modules and fetches no code,
// so everything it runs is in that one file, in a scope of its own (and strict, as the
// modules are). Style sheets imported by a module come in as text.
//   node bundle.mjs --entry js/presenter_main.js --out Presenter.js --title "..."
//        [--global-name Name]     the entry's exports as the global Name (for tests)
//        [--vendor name=script]   the package name's import is that script (our patched copy)
//        [--vendor-licence file --vendor-title text]
//                                 its licence, put at the top of a script that holds it
// Any warning of the bundler fails the run, as an error does.

import * as esbuild from 'esbuild';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {parseArgs} from 'node:util';

const {values: args} = parseArgs({
  options: {
    entry: {type: 'string'},
    out: {type: 'string'},
    title: {type: 'string'},
    'global-name': {type: 'string'},
    vendor: {type: 'string'},
    'vendor-licence': {type: 'string'},
    'vendor-title': {type: 'string'}
  }
});
for (const required of ['entry', 'out', 'title']) {
  if (!args[required]) {
    console.error(`bundle.mjs needs --${required}`);
    process.exit(2);
  }
}

// The vendor's package is read from the script given, under its package name alone, so
// that no path of the build folder finds its way into the bundle.
const plugins = [];
let vendorName = null;
if (args.vendor) {
  const at = args.vendor.indexOf('=');
  vendorName = args.vendor.slice(0, at);
  const script = resolve(args.vendor.slice(at + 1));
  plugins.push({
    name: 'vendor',
    setup(build) {
      const exactly = new RegExp('^' + vendorName.replace(/[^\w]/g, '\\$&') + '$');
      build.onResolve({filter: exactly}, () => ({path: vendorName, namespace: 'vendor'}));
      build.onLoad({filter: /.*/, namespace: 'vendor'}, () => ({contents: readFileSync(script, 'utf8'), loader: 'js'}));
    }
  });
}

let result;
try {
  result = await esbuild.build({
    entryPoints: [args.entry],
    bundle: true,
    format: 'iife',
    globalName: args['global-name'],
    loader: {'.css': 'text'},
    plugins,
    write: false,
    outfile: args.out,
    metafile: true,
    logLevel: 'silent'
  });
} catch (failure) {
  // The bundler's messages name the file and line of each error.
  const text = await esbuild.formatMessages(failure.errors || [], {kind: 'error'}).catch(() => []);
  console.error(text.length ? text.join('\n') : String(failure));
  process.exit(1);
}
if (result.warnings.length) {
  console.error((await esbuild.formatMessages(result.warnings, {kind: 'warning'})).join('\n'));
  console.error(`${args.out}: the bundler warned; mend the modules so that it does not.`);
  process.exit(1);
}

let head = `/* ${args.title} */\n`;
if (vendorName && result.metafile.inputs['vendor:' + vendorName] && args['vendor-licence']) {
  const licence = readFileSync(args['vendor-licence'], 'utf8').split('*/').join('* /');
  head += `\n/* ${args['vendor-title']}, bundled under its licence (with the changes in viewer/patches/):\n\n` +
      `${licence}*/\n\n`;
}
mkdirSync(dirname(resolve(args.out)), {recursive: true});
writeFileSync(args.out, `${head}"use strict";\n${result.outputFiles[0].text}`);
