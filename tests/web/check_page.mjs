// Opens a page in headless Chromium and reports its clock table as JSON on stdout:
// each image's src, load state, size and pixels (PNG data URL), and the cells of each row.
// Usage: node check_page.mjs URL [SCREENSHOT.png]
import { chromium } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [url, screenshot] = process.argv.slice(2);
const profile = mkdtempSync(join(tmpdir(), 'tikupage-chromium-'));
let context;
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM_PATH || '/usr/bin/chromium',
    headless: true,
    timeout: 60000,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const response = await page.goto(url, { waitUntil: 'load', timeout: 30000 });
  const result = await page.evaluate(async () => {
    const table = document.querySelector('table');
    if (!table) return { images: [], rows: [] };
    const images = [...table.querySelectorAll('img')];
    await Promise.all(images.map((img) => img.decode().catch(() => {})));
    return {
      images: images.map((img) => {
        let pixels = '';
        if (img.naturalWidth > 0) {
          const canvas = document.createElement('canvas');
          canvas.width = img.naturalWidth;
          canvas.height = img.naturalHeight;
          canvas.getContext('2d').drawImage(img, 0, 0);
          pixels = canvas.toDataURL('image/png');
        }
        return {
          src: img.getAttribute('src'),
          complete: img.complete,
          naturalWidth: img.naturalWidth,
          naturalHeight: img.naturalHeight,
          pixels,
        };
      }),
      rows: [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent)),
    };
  });
  result.status = response ? response.status() : 0;
  if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });
  process.stdout.write(JSON.stringify(result));
} catch (e) {
  process.stderr.write(`${e.stack || e}\n`);
  process.exitCode = 1;
} finally {
  if (context) await context.close();
  rmSync(profile, { recursive: true, force: true });
}
