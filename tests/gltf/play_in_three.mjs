// Loads a binary glTF file with three.js's GLTFLoader in headless Chromium (the system's, never a
// downloaded one), plays every animation and draws the file's camera view. Prints what it found as
// JSON and exits 1 unless the model loaded with its morph targets, every animation moved them, and
// the picture shows something.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const three = path.join(here, 'node_modules', 'three');
const [file, minAnimations = '1'] = process.argv.slice(2);
const origin = 'http://korvel.test';

const page = `<!doctype html><html><body>
<script type="importmap">{"imports": {"three": "/three/build/three.module.js", "three/addons/": "/three/examples/jsm/"}}</script>
<script type="module">
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
try {
  const gltf = await new GLTFLoader().loadAsync('/scene.glb');
  const meshes = [];
  gltf.scene.traverse((o) => { if (o.isMesh) meshes.push(o); });
  const morphed = meshes.filter((m) => m.morphTargetInfluences && m.morphTargetInfluences.length > 0);
  const mixer = new THREE.AnimationMixer(gltf.scene);
  const played = gltf.animations.map((clip) => {
    mixer.stopAllAction();
    mixer.clipAction(clip).reset().play();
    const seen = new Set();
    for (let t = 0; t <= clip.duration; t += clip.duration / 20 || 1) {
      mixer.setTime(t);
      seen.add(morphed.map((m) => m.morphTargetInfluences.map((w) => w.toFixed(3)).join(',')).join('|'));
    }
    return { name: clip.name, duration: clip.duration, poses: seen.size };
  });
  const renderer = new THREE.WebGLRenderer({ preserveDrawingBuffer: true });
  renderer.setSize(320, 240);
  document.body.appendChild(renderer.domElement);
  const scene = gltf.scene;
  scene.add(new THREE.AmbientLight(0xffffff, 1.5));
  const camera = gltf.cameras[0] ?? new THREE.PerspectiveCamera();
  renderer.render(scene, camera);
  const gl = renderer.getContext();
  const pixels = new Uint8Array(320 * 240 * 4);
  gl.readPixels(0, 0, 320, 240, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  let drawn = 0;
  for (let i = 0; i < pixels.length; i += 4) if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) ++drawn;
  window.result = { meshes: meshes.length, morphTargets: morphed.length ? morphed[0].morphTargetInfluences.length : 0,
                    cameras: gltf.cameras.length, animations: played, drawnPixels: drawn };
} catch (e) {
  window.result = { error: String(e && e.stack || e) };
}
</script></body></html>`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
let result;
try {
  // launch() gives every run a fresh, temporary profile (its own --user-data-dir).
  const context = await browser.newContext();
  const tab = await context.newPage();
  await tab.route(`${origin}/**`, async (route) => {
    const url = new URL(route.request().url());
    if (url.pathname === '/') return route.fulfill({ body: page, contentType: 'text/html' });
    if (url.pathname === '/scene.glb') return route.fulfill({ body: await readFile(file), contentType: 'model/gltf-binary' });
    if (url.pathname.startsWith('/three/')) {
      const local = path.join(three, path.normalize(url.pathname.slice('/three/'.length)));
      if (local.startsWith(three + path.sep)) return route.fulfill({ body: await readFile(local), contentType: 'text/javascript' });
    }
    return route.fulfill({ status: 404, body: '' });
  });
  await tab.goto(`${origin}/`);
  await tab.waitForFunction(() => window.result !== undefined, null, { timeout: 60000 });
  result = await tab.evaluate(() => window.result);
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));
const ok = !result.error && result.meshes >= 1 && result.morphTargets >= 1 && result.cameras >= 1 &&
           result.animations.length >= Number(minAnimations) && result.animations.every((a) => a.poses > 1) &&
           result.drawnPixels > 0;
process.exit(ok ? 0 : 1);
